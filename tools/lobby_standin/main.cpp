// lobby-standin: plays the lobby program for tests on an X server. It shows a
// top-level window titled "岫禾山庄", prints each LOBBY_WINDOW_MESSAGE it gets,
// obeys restore and minimise, and sends the client window messages on
// command. It speaks the same contract as the client's X11 lobby link.
//
// Usage: lobby-standin [--fake-sender] [--exit-on-eof] [--start program args...]
//
// Prints, one line each, flushed:
//   other 0xID                 the second window, the sender of post-from-other
//   ready 0xID                 the lobby window; printed once all is set up
//   recv 0xNUM 0xWPARAM 0xLPARAM
//   minimized | restored       after WM_SYSCOMMAND SC_MINIMIZE | SC_RESTORE
//   started PID | exited CODE  the client started here (CODE 128+n for signal n)
//   sent 0xNUM 0xCLIENT | no-client
// Commands on standard input, one a line:
//   busy | leave | order-leave | enter    post 0x465 | 0x303 | 0x400 | 0x16
//   post N | post-from-other N            any number (decimal or 0x hex)
//   post-to WINDOW N                      N to that window of the client
//                                         rather than to its main window
//   start program args...                 start the client (refused while one runs)
//   quit
// A client started here ends with the stand-in (quit, end of input with
// --exit-on-eof, SIGTERM or SIGHUP): it gets SIGTERM, then SIGKILL after 3 s.
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdarg>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint32_t WM_SYSCOMMAND = 0x112;
constexpr std::uint32_t SC_RESTORE = 0xF120;
constexpr std::uint32_t SC_MINIMIZE = 0xF020;
const char kTitle[] = "岫禾山庄";
const std::string kClientClass = "jichuan-mahjong";

xcb_connection_t* conn;
xcb_screen_t* screen;
xcb_window_t lobbyWindow, otherWindow;
xcb_atom_t lobbyMessage, netWmName, netWmPid, utf8String;
pid_t client = 0;
bool fakeSender = false;

void Say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Say(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vfprintf(stdout, format, args);
    va_end(args);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

xcb_atom_t Atom(const char* name)
{
    auto* reply = xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_window_t NewWindow(bool titled)
{
    const xcb_window_t w = xcb_generate_id(conn);
    const std::uint32_t values[] = {screen->white_pixel};
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 320, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    const char wmClass[] = "lobby-standin\0lobby-standin";
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof wmClass, wmClass);
    if (titled) {
        const std::uint32_t length = std::strlen(kTitle);
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, netWmName, utf8String, 8, length, kTitle);
        xcb_change_property(conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, utf8String, 8, length, kTitle);
    }
    return w;
}

std::optional<std::string> Property(xcb_window_t w, xcb_atom_t property)
{
    auto* reply = xcb_get_property_reply(
        conn, xcb_get_property(conn, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
    std::optional<std::string> value;
    if (reply && reply->type != XCB_ATOM_NONE)
        value = std::string(static_cast<const char*>(xcb_get_property_value(reply)),
                            xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

void AllWindows(xcb_window_t parent, std::vector<xcb_window_t>& out)
{
    auto* tree = xcb_query_tree_reply(conn, xcb_query_tree(conn, parent), nullptr);
    if (!tree)
        return;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    std::vector<xcb_window_t> children(kids, kids + xcb_query_tree_children_length(tree));
    std::free(tree);
    for (xcb_window_t w : children) {
        out.push_back(w);
        AllWindows(w, out);
    }
}

// The client's main window: by the started client's pid and the class,
// else by the pid alone, else by the class alone.
xcb_window_t FindClient()
{
    std::vector<xcb_window_t> windows;
    AllWindows(screen->root, windows);
    xcb_window_t byPid = 0, byClass = 0;
    for (xcb_window_t w : windows) {
        std::optional<std::string> pid = Property(w, netWmPid);
        std::optional<std::string> cls = Property(w, XCB_ATOM_WM_CLASS);
        std::uint32_t value = 0;
        const bool pidMatch = client && pid && pid->size() == 4 &&
                              (std::memcpy(&value, pid->data(), 4), value == static_cast<std::uint32_t>(client));
        bool classMatch = false;
        if (cls) {
            std::istringstream parts(*cls);
            for (std::string part; std::getline(parts, part, '\0');)
                classMatch = classMatch || part == kClientClass;
        }
        if (pidMatch && classMatch)
            return w;
        if (pidMatch && !byPid)
            byPid = w;
        if (classMatch && !byClass)
            byClass = w;
    }
    return byPid ? byPid : byClass;
}

void SendToClient(std::uint32_t number, bool fromOther, xcb_window_t to = 0)
{
    const xcb_window_t target = to ? to : FindClient();
    if (!target) {
        Say("no-client");
        return;
    }
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = target;
    event.type = lobbyMessage;
    event.data.data32[0] = number;
    event.data.data32[3] = fromOther ? otherWindow : lobbyWindow;
    xcb_send_event(conn, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(conn);
    Say("sent 0x%X 0x%X", number, target);
}

void ReapClient()
{
    int status = 0;
    if (client && waitpid(client, &status, WNOHANG) == client) {
        Say("exited %d", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        client = 0;
    }
}

void StartClient(const std::vector<std::string>& words)
{
    if (words.empty()) {
        std::fprintf(stderr, "lobby-standin: start needs a program\n");
        return;
    }
    ReapClient();
    // One client at a time: a second would be forgotten and outlive us.
    if (client) {
        std::fprintf(stderr, "lobby-standin: a client runs already (pid %d)\n", static_cast<int>(client));
        return;
    }
    std::fflush(stdout);
    // A stop that comes before the exec must not land in our handler, which
    // the child still has until then: it is held back and then acted on.
    sigset_t stops, before;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGHUP);
    sigprocmask(SIG_BLOCK, &stops, &before);
    const pid_t pid = fork();
    if (pid < 0) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        std::perror("lobby-standin: fork");
        return;
    }
    if (pid == 0) {
        std::signal(SIGTERM, SIG_DFL);
        std::signal(SIGHUP, SIG_DFL);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        const int null = open("/dev/null", O_RDONLY);
        if (null >= 0)
            dup2(null, 0);
        std::signal(SIGPIPE, SIG_DFL);
        std::vector<char*> argv;
        for (const std::string& w : words)
            argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "lobby-standin: cannot start %s: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    sigprocmask(SIG_SETMASK, &before, nullptr);
    client = pid;
    Say("started %d", static_cast<int>(pid));
}

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

// The lobby going away takes its client with it, as no client may outlive
// the run that started it.
void EndClient()
{
    if (!client)
        return;
    kill(client, SIGTERM);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 300 && (done = waitpid(client, &status, WNOHANG)) == 0; ++i)
        usleep(10000);
    if (done != client) {
        kill(client, SIGKILL);
        done = waitpid(client, &status, 0);
    }
    if (done == client)
        Say("exited %d", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    client = 0;
}

struct EndClientAtExit {
    ~EndClientAtExit() { EndClient(); }
};

std::optional<std::uint32_t> Number(const std::string& text)
{
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 0);
    if (text.empty() || *end || errno || value < INT32_MIN || value > UINT32_MAX)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// Returns false on quit.
bool Command(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.empty())
        return true;
    const std::string& verb = words[0];
    const struct { const char* name; std::uint32_t number; } named[] = {
        {"busy", 0x465}, {"leave", 0x303}, {"order-leave", 0x400}, {"enter", 0x16}};
    for (const auto& n : named)
        if (verb == n.name && words.size() == 1) {
            SendToClient(n.number, fakeSender);
            return true;
        }
    if ((verb == "post" || verb == "post-from-other") && words.size() == 2) {
        if (std::optional<std::uint32_t> number = Number(words[1]))
            SendToClient(*number, fakeSender || verb == "post-from-other");
        else
            std::fprintf(stderr, "lobby-standin: not a number: %s\n", words[1].c_str());
        return true;
    }
    if (verb == "post-to" && words.size() == 3) {
        const std::optional<std::uint32_t> window = Number(words[1]);
        const std::optional<std::uint32_t> number = Number(words[2]);
        if (window && *window && number)
            SendToClient(*number, fakeSender, *window);
        else
            std::fprintf(stderr, "lobby-standin: post-to wants a window and a number: %s\n", line.c_str());
        return true;
    }
    if (verb == "start") {
        StartClient(std::vector<std::string>(words.begin() + 1, words.end()));
        return true;
    }
    if (verb == "quit")
        return false;
    std::fprintf(stderr, "lobby-standin: unknown command: %s\n", line.c_str());
    return true;
}

void HandleEvent(const xcb_generic_event_t* event)
{
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return;
    const auto* cm = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (cm->type != lobbyMessage || cm->format != 32)
        return;
    const std::uint32_t* l = cm->data.data32;
    Say("recv 0x%X 0x%X 0x%X", l[0], l[1], l[2]);
    if (l[0] == WM_SYSCOMMAND && l[1] == SC_MINIMIZE) {
        xcb_unmap_window(conn, lobbyWindow);
        xcb_flush(conn);
        Say("minimized");
    } else if (l[0] == WM_SYSCOMMAND && l[1] == SC_RESTORE) {
        xcb_map_window(conn, lobbyWindow);
        xcb_flush(conn);
        Say("restored");
    }
}

} // namespace

int main(int argc, char** argv)
{
    bool exitOnEof = false;
    std::vector<std::string> startWords;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fake-sender")
            fakeSender = true;
        else if (arg == "--exit-on-eof")
            exitOnEof = true;
        else if (arg == "--start" && i + 1 < argc) {
            startWords.assign(argv + i + 1, argv + argc);
            break;
        } else {
            std::fprintf(stderr, "usage: lobby-standin [--fake-sender] [--exit-on-eof] [--start program args...]\n");
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction stop = {};
    stop.sa_handler = RequestStop;  // no SA_RESTART: poll() returns at once
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGHUP, &stop, nullptr);
    const EndClientAtExit endClientAtExit;

    int screenNumber = 0;
    conn = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn)) {
        std::fprintf(stderr, "lobby-standin: cannot open the display\n");
        return 1;
    }
    // A started client must not keep our connection (and our windows) alive.
    fcntl(xcb_get_file_descriptor(conn), F_SETFD, FD_CLOEXEC);
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(conn));
    for (int i = 0; i < screenNumber && roots.rem; ++i)
        xcb_screen_next(&roots);
    screen = roots.data;
    lobbyMessage = Atom("LOBBY_WINDOW_MESSAGE");
    netWmName = Atom("_NET_WM_NAME");
    netWmPid = Atom("_NET_WM_PID");
    utf8String = Atom("UTF8_STRING");

    lobbyWindow = NewWindow(true);
    otherWindow = NewWindow(false);
    xcb_map_window(conn, lobbyWindow);
    // A round trip, so that the windows exist on the server before we say so.
    std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
    Say("other 0x%X", otherWindow);
    Say("ready 0x%X", lobbyWindow);
    if (!startWords.empty())
        StartClient(startWords);

    std::string pending;
    bool stdinOpen = true;
    for (;;) {
        if (stopRequested)
            return 0;
        while (xcb_generic_event_t* event = xcb_poll_for_event(conn)) {
            HandleEvent(event);
            std::free(event);
        }
        if (xcb_connection_has_error(conn)) {
            std::fprintf(stderr, "lobby-standin: the display connection broke\n");
            return 1;
        }
        xcb_flush(conn);
        ReapClient();

        pollfd fds[2] = {{xcb_get_file_descriptor(conn), POLLIN, 0}, {stdinOpen ? 0 : -1, POLLIN, 0}};
        // While a client runs, wake now and then to notice its end.
        if (poll(fds, 2, client ? 100 : -1) < 0 && errno != EINTR)
            return 1;
        if (!(fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buffer[4096];
        const ssize_t n = read(0, buffer, sizeof buffer);
        if (n <= 0) {
            stdinOpen = false;
            if (exitOnEof)
                return 0;
            continue;
        }
        pending.append(buffer, n);
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!Command(line))
                return 0;
        }
    }
}
