#pragma once
// In-process stand-ins for the socket and the lobby, and a fixture that gives
// every test a fresh main window, fresh shared state and a fake clock.
#include <QByteArray>
#include <QString>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

#include "platform/clock.h"
#include "platform/game_socket.h"
#include "platform/lobby_link.h"
#include "platform/runtime_error.h"
#include "platform/web_view.h"

namespace jc::test {

class FakeSocket : public GameSocket {
public:
    void SetRemoteHost(const QString& h) override { host = h; }
    void SetRemotePort(int p) override { port = p; }
    QString RemoteHost() const override { return host; }
    int RemotePort() const override { return port; }
    void Connect() override
    {
        ++connects;
        state = connectTo;
    }
    int State() const override { return state; }
    void SendData(const QByteArray& bytes) override
    {
        if (state == Connected)
            sent.push_back(bytes);
    }
    void Close() override
    {
        ++closes;
        state = Closed;
    }
    // Delivers bytes as the data-arrival event does.
    void Arrive(const QByteArray& bytes)
    {
        if (onDataArrival)
            onDataArrival(bytes);
    }

    QString host;
    int port = 0;
    int state = Closed;
    int connectTo = Connected;  // the state Connect() moves to
    int connects = 0;
    int closes = 0;
    std::vector<QByteArray> sent;
};

// A web page that records what it was told to load; a test finishes it.
class FakeWebPage : public WebPage {
public:
    FakeWebPage() { last = this; }
    ~FakeWebPage() override
    {
        if (last == this)
            last = nullptr;
    }
    void Load(const QUrl& url) override;
    void Finish(bool ok)
    {
        if (onLoadFinished)
            onLoadFinished(ok);
    }
    QStringList loads;
    static FakeWebPage* last;  // the page made last, while it lives
};
// Every unit test binary makes these instead of loading the web engine.
void UseFakeWebPages();

struct LobbyCall {
    QString kind;  // "syscommand" or "post"
    int message;
    long wParam;
    long lParam;
};

class FakeLobby : public LobbyLink {
public:
    WindowId FindLobbyWindow() override { return present ? lobbyId : 0; }
    void SendSysCommand(WindowId, int command) override
    {
        calls.push_back({QStringLiteral("syscommand"), WM_SYSCOMMAND, command, 0});
    }
    void PostMessage(WindowId, int message, long w, long l) override
    {
        calls.push_back({QStringLiteral("post"), message, w, l});
    }
    void AttachMainWindow(QWidget*) override { attached = true; }
    WindowId MainWindowId() const override { return 0x500001; }

    std::vector<int> Posted() const
    {
        std::vector<int> out;
        for (const LobbyCall& c : calls)
            if (c.kind == QLatin1String("post"))
                out.push_back(c.message);
        return out;
    }
    int SysCommands(int command) const
    {
        int n = 0;
        for (const LobbyCall& c : calls)
            if (c.kind == QLatin1String("syscommand") && c.wParam == command)
                ++n;
        return n;
    }
    // A message from the lobby window itself.
    long FromLobby(int message) { return Deliver(message, 0, 0, lobbyId); }

    bool present = true;
    bool attached = false;
    WindowId lobbyId = 0x400001;
    std::vector<LobbyCall> calls;
};

// Fresh shared state, main window, forms, fake clock, socket and lobby.
class TableTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs f and reports whether it ended the program.
    template <class F>
    bool Ends(F&& f)
    {
        try {
            f();
        } catch (const ProgramEnded&) {
            return true;
        }
        return false;
    }

    FakeClock clock;
    FakeLobby lobby;
    FakeSocket* socket = nullptr;  // owned by the main window
    QStringList messageBoxes;
};

// The load handler run in-process on a fresh main window, as the lobby
// starts the client, from a program folder of its own.
class StartupTest : public TableTest {
protected:
    void SetUp() override;
    void Load(const QString& line, QSize screen = QSize(1024, 768));
    QTemporaryDir programDir;
};

} // namespace jc::test
