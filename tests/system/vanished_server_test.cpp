// A game server that vanishes without a close (its host dead, the network
// gone) while the client sits at a table between hands, where nothing is sent
// either way: only the socket's keep-alive can notice. The kernel answers
// keep-alive probes even for a stopped process, so the test drops the
// packets of the server's loopback port instead of stopping the server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include "client_harness.h"
#include "platform/game_socket.h"

namespace jc::systemtest {
namespace {

QString iptablesPath()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("iptables"));
    return onPath.isEmpty()
               ? QStandardPaths::findExecutable(QStringLiteral("iptables"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
               : onPath;
}

// Drops every TCP packet to and from one port on 127.0.0.1 while it lives;
// the rules carry a comment of their own and go again however the test ends.
class DroppedLoopbackPort {
public:
    explicit DroppedLoopbackPort(int port)
        : port_(port),
          comment_(QStringLiteral("jichuan-test-drop-%1-%2").arg(port).arg(QCoreApplication::applicationPid())),
          iptables_(iptablesPath())
    {
        if (iptables_.isEmpty()) {
            error_ = QStringLiteral("iptables is not installed (scripts/deps)");
            return;
        }
        for (const char* side : {"--dport", "--sport"}) {
            if (!run(QStringLiteral("-I"), QLatin1String(side)))
                return;
            added_ << QLatin1String(side);
        }
    }

    ~DroppedLoopbackPort()
    {
        for (const QString& side : added_)
            run(QStringLiteral("-D"), side);
    }

    bool Added() const { return added_.size() == 2; }
    const QString& Error() const { return error_; }

private:
    bool run(const QString& action, const QString& side)
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(iptables_, {QStringLiteral("-w"), QStringLiteral("10"), action, QStringLiteral("INPUT"),
                            QStringLiteral("-p"), QStringLiteral("tcp"), QStringLiteral("-s"),
                            QStringLiteral("127.0.0.1"), QStringLiteral("-d"), QStringLiteral("127.0.0.1"), side,
                            QString::number(port_), QStringLiteral("-m"), QStringLiteral("comment"),
                            QStringLiteral("--comment"), comment_, QStringLiteral("-j"), QStringLiteral("DROP")});
        if (!p.waitForFinished(15000) || p.exitStatus() != QProcess::NormalExit) {
            error_ = p.errorString();
            return false;
        }
        error_ = QString::fromLocal8Bit(p.readAll()).trimmed();
        return p.exitCode() == 0;
    }

    int port_;
    QString comment_;
    QString iptables_;
    QStringList added_;
    QString error_;
};

TEST(VanishedServer, ASeatedTableBetweenHandsIsLeftForTheLobby)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    ClientHarness h;
    Peer& lobby = h.StartLobby();
    ASSERT_GT(h.StartServer(QStringLiteral("ignore MsgKeepAlive\n") + SeatingScenario() + QStringLiteral("hold\n")), 0);
    Peer& client = h.StartClient(h.DirectLine());
    // Seated, and the seat-wind draw after the last of the eight profiles is over.
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("window\tmaximized"), 15000));
    ASSERT_TRUE(WaitUntil([&] { return Dispatched(h.Trace(), 20) == 8; }, 15000));
    ASSERT_EQ(lobby.CountLines(QStringLiteral("recv 0x112 0xF120")), 1);  // start-up's restore

    const auto minimized = h.Trace().count(QStringLiteral("window\tminimized"));

    DroppedLoopbackPort drop(h.Port());
    if (!drop.Added())
        GTEST_SKIP() << "cannot drop the packets of a loopback port (iptables needs root and netfilter): "
                     << drop.Error().toStdString();
    QElapsedTimer silence;
    silence.start();

    // The connection check notices the closed socket within 4 s of the end.
    const int limitMs = GameSocketKeepAlive.LimitSeconds() * 1000;
    EXPECT_TRUE(WaitUntil([&] { return lobby.CountLines(QStringLiteral("recv 0x112 0xF120")) == 2; }, limitMs + 20000))
        << "the lobby was not restored";
    // The keep-alive gave up on the peer, and not before its time.
    EXPECT_GE(silence.elapsed(), limitMs - 10000);
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("socket\terror 5 "), 0));
    EXPECT_TRUE(WaitUntil([&] { return h.Trace().count(QStringLiteral("window\tminimized")) > minimized; }, 5000));

    // The table was left: a leave question is answered "free".
    EXPECT_TRUE(client.Running());
    lobby.Write(QStringLiteral("leave"));
    EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x400 0x0 0x0")));
}

} // namespace
} // namespace jc::systemtest
