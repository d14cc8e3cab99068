#pragma once
// Runs the real client beside the lobby stand-in and the scripted game
// server, each as its own process on the test's X display.
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QSize>
#include <QStringList>
#include <QTcpServer>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/types.h>
#include <string>
#include <vector>

namespace jc::systemtest {

QString BinaryPath(const QString& relative);

// A child process whose standard output is read line by line.
class Peer {
public:
    Peer(const QString& program, const QStringList& args, const QProcessEnvironment& env);
    ~Peer();
    // Waits until a line containing text has been printed; false on timeout.
    bool WaitForLine(const QString& text, int timeoutMs = 10000);
    bool HasLine(const QString& text) const;
    int CountLines(const QString& text) const;
    void Write(const QString& line);
    bool WaitForExit(int timeoutMs = 10000);
    int ExitCode() const { return process_.exitCode(); }
    // Ended by a signal (an abort) rather than by exiting.
    bool Crashed() const { return process_.exitStatus() == QProcess::CrashExit; }
    qint64 Pid() const { return process_.processId(); }
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    const QStringList& Lines() const { return lines_; }
    // Everything it printed so far, as it came, untrimmed.
    const QByteArray& Output() const { return output_; }
    void Stop();

private:
    void readLines();
    QProcess process_;
    QStringList lines_;
    QByteArray output_;
    QByteArray partial_;
};

class ClientHarness {
public:
    ClientHarness();

    // The processes started from now on draw on an X server of the
    // harness's own with a screen of this size; false if it does not start.
    bool UseScreen(QSize size);
    // That screen as it stands (a null image on failure).
    QImage GrabScreen() const;
    // The top-level windows of that screen from the bottom up: the window
    // manager's stacking list (_NET_CLIENT_LIST_STACKING), or without one the
    // root's viewable children in their stacking order.
    std::vector<quint32> Stacking() const;

    // The lobby window: prints what it receives and posts on command.
    Peer& StartLobby();
    // The game server playing a scenario; returns its port.
    int StartServer(const QString& scenarioText);
    // The client with a command line (one argument, as the lobby passes it).
    Peer& StartClient(const QString& commandLine);
    // The same from another program file (a copy in a folder of its own).
    Peer& StartClientAt(const QString& program, const QString& commandLine);
    // A direct line for "alice" to the scripted server.
    QString DirectLine(const QString& password = QStringLiteral("pw123")) const;

    Peer& Lobby() { return *lobby_; }
    Peer& Server() { return *server_; }
    Peer& Client(int i = 0) { return *clients_.at(static_cast<size_t>(i)); }

    // The diagnostics trace of every client started here.
    QStringList Trace() const;
    bool WaitForTrace(const QString& text, int timeoutMs = 10000) const;

    // The message boxes of clients started from now on close themselves
    // after this long (200 ms unless set).
    void SetBoxOpenTime(int ms);

    QProcessEnvironment Environment() const { return env_; }
    int Port() const { return port_; }

private:
    QTemporaryDir dir_;
    QProcessEnvironment env_;
    std::unique_ptr<Peer> xvfb_;  // declared first: the last to stop
    std::unique_ptr<Peer> lobby_;
    std::unique_ptr<Peer> server_;
    std::vector<std::unique_ptr<Peer>> clients_;
    int port_ = 0;
};

// Serves one page, /banner.html, on loopback and remembers the paths asked for.
class PageServer {
public:
    explicit PageServer(QByteArray page);
    QString Url(const QString& path) const;
    QStringList requests;

private:
    void answer(QTcpSocket* s);
    QTcpServer server_;
    QByteArray page_;
};

// Expects alice's exact login frame (password "pw123"), accepts it and holds.
QString ExactLoginScenario();

// A scenario of tools/scenarios/ as text; its includes of other scenarios
// name them by full path, since the harness runs the text from a folder of its own.
QString ScenarioText(const QString& name);

// The scenario that seats alice at a full table, without its final hold.
QString SeatingScenario();

// The share of the picture's opaque pixels that the screen shows at place,
// the picture drawn there as the client draws it: stretched over the place,
// or at its own size from the place's corner.
double Shown(const QImage& screen, const QImage& picture, QRect place, bool stretch);

// How many messages of this code the client's trace says it dispatched.
int Dispatched(const QStringList& trace, int code);

// Holds a process still while it lives.
struct Stopped {
    explicit Stopped(qint64 pid) : pid(static_cast<pid_t>(pid)) { ::kill(this->pid, SIGSTOP); }
    ~Stopped() { ::kill(pid, SIGCONT); }
    pid_t pid;
};

// Runs a tool (xdotool, xprop) to its end, at most 10 s, in env; its
// standard output, trimmed.
QString RunTool(const QString& program, const QStringList& args,
                const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment());

// Runs the event loop until done() holds or the time is up.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

// The window managers the real client is tested under.
enum class WindowManager { None, Openbox };
// The name of a test parameter: "NoWindowManager" or "Openbox".
std::string WindowManagerName(WindowManager wm);
// The tools a test under a window manager needs that are missing, joined
// by blanks; empty when every one is installed.
QString MissingWindowManagerTools();
// Starts the window manager on the test display and returns once it
// manages windows; null for None, or when it did not come up in time.
std::unique_ptr<Peer> StartWindowManager(WindowManager wm, const QProcessEnvironment& env);
// Starts the window manager a test runs under on the harness's display into
// `started` (nothing for None): skips the test where a tool it needs is
// missing, fails it where the manager does not come up.
void ManageWindowsFor(WindowManager wm, const ClientHarness& h, std::unique_ptr<Peer>& started);

} // namespace jc::systemtest
