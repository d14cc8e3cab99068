#pragma once
// The link with the lobby program: finding its window by title, the system
// commands restore and minimise, posted messages, and the window messages the
// lobby sends the client's main window.
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace jc {

using WindowId = std::uint32_t;

constexpr int WM_SYSCOMMAND = 0x112;
constexpr int SC_RESTORE = 0xF120;
constexpr int SC_MINIMIZE = 0xF020;

// The main window's window procedure: (window, message, wParam, lParam).
using WindowProc = std::function<long(WindowId window, int message, long wParam, long lParam)>;

class LobbyLink {
public:
    virtual ~LobbyLink() = default;
    // The lobby window found afresh by its title "岫禾山庄", or 0.
    virtual WindowId FindLobbyWindow() = 0;
    // WM_SYSCOMMAND with SC_RESTORE or SC_MINIMIZE, delivered at once.
    virtual void SendSysCommand(WindowId window, int command) = 0;
    virtual void PostMessage(WindowId window, int message, long wParam, long lParam) = 0;
    // Makes the main window reachable by the lobby.
    virtual void AttachMainWindow(QWidget* window) = 0;
    virtual WindowId MainWindowId() const = 0;
    // Returns once the lobby's side has taken every message sent so far, so
    // that the process may end straight after.
    virtual void FinishSending() {}
    // Installs a window procedure and returns the one it replaces.
    WindowProc SetWindowProc(WindowProc proc)
    {
        WindowProc previous = std::move(proc_);
        proc_ = std::move(proc);
        return previous;
    }
    // The window that sent the message being handled (0 outside a message).
    WindowId CurrentSender() const { return sender_; }

    // Hands a received window message to the installed procedure; messages
    // with no procedure installed are ignored.
    long Deliver(int message, long wParam, long lParam, WindowId sender)
    {
        if (!proc_)
            return 0;
        const WindowId outer = sender_;
        sender_ = sender;
        const long result = proc_(MainWindowId(), message, wParam, lParam);
        sender_ = outer;
        return result;
    }

private:
    WindowProc proc_;
    WindowId sender_ = 0;
};

LobbyLink& TheLobbyLink();
// Installs another link (tests); nullptr restores the X11 one. Not owned.
void SetLobbyLink(LobbyLink* link);

// The X11 link over Qt's own xcb connection.
LobbyLink* NewX11LobbyLink();

} // namespace jc
