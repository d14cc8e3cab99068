// The lobby link over X11. What a lobby has to speak:
// - The lobby window is a top-level window whose _NET_WM_NAME (UTF-8), or
//   WM_NAME where that is absent, is exactly "岫禾山庄". It is looked up afresh
//   at every use by walking the whole window tree from the root (a window
//   manager may have reparented it into a frame; none is needed).
// - A window message (number, wParam, lParam) is a ClientMessage of format 32
//   and type LOBBY_WINDOW_MESSAGE: l[0] number, l[1] wParam, l[2] lParam,
//   l[3] the sending window's id. Posted and sent messages alike, flushed at
//   once; WM_SYSCOMMAND (0x112) with SC_RESTORE (0xF120) or SC_MINIMIZE
//   (0xF020) travels the same way and the lobby acts on it.
// - The client's main window is a top-level window with _NET_WM_PID = the
//   client's pid and WM_CLASS "jichuan-mahjong". Every such message sent to
//   it, or to any other top-level window of the client (its pop-ups carry the
//   same two properties), goes to the installed window procedure, which
//   decides what it handles.
#include "platform/lobby_link.h"
#include "platform/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <vector>

namespace jc {

namespace {

const QByteArray kLobbyTitle = QByteArrayLiteral("岫禾山庄");
const QByteArray kMainWindowClass = QByteArrayLiteral("jichuan-mahjong");

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

class X11LobbyLink final : public LobbyLink, public QAbstractNativeEventFilter {
public:
    WindowId FindLobbyWindow() override
    {
        xcb_connection_t* c = Connection();
        if (!c)
            return 0;
        // A window manager moves a window between its frame and the root as
        // it minimises and restores it; a walk that met it in neither place
        // is tried again before the lobby counts as gone.
        for (int attempt = 0; attempt < 3; ++attempt)
            if (WindowId found = WalkForLobby(c))
                return found;
        return 0;
    }

    WindowId WalkForLobby(xcb_connection_t* c)
    {
        std::vector<xcb_window_t> level;
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
            level.push_back(it.data->root);
        // One level of the tree at a time, so that the requests of a level
        // share one round trip.
        while (!level.empty()) {
            std::vector<xcb_query_tree_cookie_t> trees;
            for (xcb_window_t w : level)
                trees.push_back(xcb_query_tree(c, w));
            std::vector<xcb_window_t> children;
            for (xcb_query_tree_cookie_t cookie : trees) {
                xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, cookie, nullptr);
                if (!tree)
                    continue; // the window went away meanwhile
                const xcb_window_t* kids = xcb_query_tree_children(tree);
                children.insert(children.end(), kids, kids + xcb_query_tree_children_length(tree));
                std::free(tree);
            }
            std::vector<xcb_get_property_cookie_t> netNames, wmNames;
            for (xcb_window_t w : children) {
                netNames.push_back(xcb_get_property(c, 0, w, netWmName_, XCB_GET_PROPERTY_TYPE_ANY, 0, 64));
                wmNames.push_back(xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64));
            }
            // Every reply is read, even after a match, so that none stays queued.
            WindowId found = 0;
            for (std::size_t i = 0; i < children.size(); ++i) {
                std::optional<QByteArray> name = PropertyText(c, netNames[i]);
                std::optional<QByteArray> wmName = PropertyText(c, wmNames[i]);
                if (!name)
                    name = wmName;
                if (!found && name == kLobbyTitle)
                    found = children[i];
            }
            if (found)
                return found;
            level = std::move(children);
        }
        return 0;
    }

    void SendSysCommand(WindowId window, int command) override
    {
        Send(window, WM_SYSCOMMAND, command, 0);
    }

    void PostMessage(WindowId window, int message, long wParam, long lParam) override
    {
        Send(window, message, wParam, lParam);
    }

    void AttachMainWindow(QWidget* window) override
    {
        xcb_connection_t* c = Connection();
        if (!c || !window)
            return;
        mainWindow_ = window;
        // The window may not be shown yet: winId() creates the native window.
        const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
        const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, netWmPid_, XCB_ATOM_CARDINAL, 32, 1, &pid);
        // WM_CLASS holds the instance and the class name, each ended by a NUL.
        const QByteArray wmClass = kMainWindowClass + '\0' + kMainWindowClass + '\0';
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            wmClass.size(), wmClass.constData());
        xcb_flush(c);
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    WindowId MainWindowId() const override
    {
        return mainWindow_ ? static_cast<WindowId>(mainWindow_->internalWinId()) : 0;
    }

    void FinishSending() override
    {
        // The X server drops what it has not read from a client that has
        // closed; a round trip means it has handled every message before.
        if (connection_)
            XRoundTrip(connection_);
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !connection_)
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
            return false;
        const auto* cm = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (cm->type != lobbyMessage_ || cm->format != 32 || MainWindowId() == 0 || !OwnWindow(cm->window))
            return false;
        const std::int32_t* l = reinterpret_cast<const std::int32_t*>(cm->data.data32);
        Deliver(l[0], l[1], l[2], static_cast<WindowId>(l[3]));
        return true;
    }

private:
    // One of the client's own top-level windows.
    static bool OwnWindow(xcb_window_t id)
    {
        if (id == 0)
            return false;
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->handle() && static_cast<xcb_window_t>(w->winId()) == id)
                return true;
        return false;
    }

    // Qt's own connection, or null when the application is not on xcb
    // (offscreen tests): then every call does nothing.
    xcb_connection_t* Connection()
    {
        xcb_connection_t* c = QtXcbConnection();
        if (c && c != connection_) {
            connection_ = c;
            lobbyMessage_ = InternAtom(c, "LOBBY_WINDOW_MESSAGE");
            netWmName_ = InternAtom(c, "_NET_WM_NAME");
            netWmPid_ = InternAtom(c, "_NET_WM_PID");
        }
        return c;
    }

    // The value of a text property, or nothing when the window lacks it.
    static std::optional<QByteArray> PropertyText(xcb_connection_t* c, xcb_get_property_cookie_t cookie)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
        std::optional<QByteArray> text;
        if (reply && reply->type != XCB_ATOM_NONE && reply->format == 8) {
            text = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
            if (reply->bytes_after > 0)
                text->append('\0'); // longer than any title we look for
        }
        std::free(reply);
        return text;
    }

    void Send(WindowId window, int message, long wParam, long lParam)
    {
        xcb_connection_t* c = Connection();
        if (!c || window == 0)
            return;
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = lobbyMessage_;
        event.data.data32[0] = static_cast<std::uint32_t>(message);
        event.data.data32[1] = static_cast<std::uint32_t>(wParam);
        event.data.data32[2] = static_cast<std::uint32_t>(lParam);
        event.data.data32[3] = MainWindowId();
        // The lobby may have gone since it was found: drop the BadWindow
        // error instead of letting it reach Qt's error log.
        xcb_void_cookie_t cookie =
            xcb_send_event_checked(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_discard_reply(c, cookie.sequence);
        xcb_flush(c);
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_atom_t lobbyMessage_ = XCB_ATOM_NONE;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    xcb_atom_t netWmPid_ = XCB_ATOM_NONE;
    QPointer<QWidget> mainWindow_;
};

} // namespace

LobbyLink* NewX11LobbyLink()
{
    return new X11LobbyLink;
}

} // namespace jc
