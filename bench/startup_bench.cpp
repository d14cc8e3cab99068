// Start-up of the real client beside the bare Qt window, both started the
// same way on the current X display (run it under scripts/with-xvfb):
//   - the client: from the process start to its login frame reaching the
//     scripted game server on loopback;
//   - the bare window: from the process start to its first paint;
// and the peak memory (maximum resident set) of each at that moment.
// Usage: bench_startup [runs]
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Child {
    pid_t pid = -1;
    int out = -1;  // its standard output
    std::string seen;
};

Child spawn(const std::vector<std::string>& argv)
{
    int fds[2];
    if (pipe(fds) != 0)
        std::abort();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    Child c;
    if (posix_spawn(&c.pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", args[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    c.out = fds[0];
    return c;
}

// Reads the child's output until it holds text.
bool waitFor(Child& c, const char* text)
{
    char buf[4096];
    while (c.seen.find(text) == std::string::npos) {
        const ssize_t n = read(c.out, buf, sizeof buf);
        if (n <= 0)
            return false;
        c.seen.append(buf, static_cast<size_t>(n));
    }
    return true;
}

// Ends the child and returns its peak resident memory in KiB.
long stop(Child& c)
{
    kill(c.pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(c.pid, &status, 0, &usage);
    close(c.out);
    return usage.ru_maxrss;
}

double msSince(Clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    const std::string bin = JICHUAN_BINARY_DIR;
    const std::string src = JICHUAN_SOURCE_DIR;
    if (!getenv("ALSOFT_DRIVERS"))
        setenv("ALSOFT_DRIVERS", "null", 1);
    char runtimeDir[] = "/tmp/jichuan-bench-XXXXXX";
    setenv("XDG_RUNTIME_DIR", mkdtemp(runtimeDir), 1);
    const std::string scenario = std::string(runtimeDir) + "/login.scn";
    if (FILE* f = std::fopen(scenario.c_str(), "w")) {
        std::fputs("accept\nexpect-login account=\"alice\"\nhold\n", f);
        std::fclose(f);
    }

    Child lobby = spawn({bin + "/tools/lobby_standin/lobby-standin"});
    if (!waitFor(lobby, "ready")) {
        std::fprintf(stderr, "no lobby stand-in (is DISPLAY set?)\n");
        return 1;
    }

    std::vector<double> clientMs, bareMs, clientKiB, bareKiB;
    for (int i = 0; i < runs; ++i) {
        Child server = spawn({bin + "/tools/game-server", "--trace", "--port", "0", scenario});
        waitFor(server, "port ");
        const size_t at = server.seen.find("port ") + 5;
        const std::string port = server.seen.substr(at, server.seen.find('\n', at) - at);
        const std::string line = "alice$pw$127.0.0.1$" + port + "$bench$0$$0$$$";

        const auto t0 = Clock::now();
        Child client = spawn({bin + "/jichuan-mahjong", line});
        if (!waitFor(server, "recv MsgLogin")) {
            std::fprintf(stderr, "the login frame did not arrive\n");
            return 1;
        }
        clientMs.push_back(msSince(t0));
        clientKiB.push_back(static_cast<double>(stop(client)));
        stop(server);

        const auto t1 = Clock::now();
        Child bare = spawn({bin + "/bench/bare_window", src + "/resources/window/table1024.png"});
        waitFor(bare, "painted");
        bareMs.push_back(msSince(t1));
        bareKiB.push_back(static_cast<double>(stop(bare)));
    }
    stop(lobby);

    const double cm = median(clientMs), bm = median(bareMs);
    const double ck = median(clientKiB), bk = median(bareKiB);
    std::printf("runs %d (medians)\n", runs);
    std::printf("client: start to login frame at the server  %7.1f ms   peak memory %7.0f KiB\n", cm, ck);
    std::printf("bare window: start to first paint           %7.1f ms   peak memory %7.0f KiB\n", bm, bk);
    std::printf("time over the bare window %+.1f ms (target at most +250), memory ratio %.2f (target at most 1.30)\n",
                cm - bm, ck / bk);
    return 0;
}
