// The lobby stand-in keeps no client beyond its own end: a second start is
// refused while one runs, and a quit right after a start ends the client by
// its SIGTERM.
#include <gtest/gtest.h>

#include <QFile>
#include <csignal>
#include <functional>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

TEST(LobbyStandin, ASecondStartIsRefusedWhileItsClientRuns)
{
    ClientHarness h;
    Peer& lobby = h.StartLobby();
    lobby.Write(QStringLiteral("start sleep 30"));
    ASSERT_TRUE(lobby.WaitForLine(QStringLiteral("started ")));
    const QString started = lobby.Lines().filter(QStringLiteral("started ")).first();
    const pid_t first = started.section(QLatin1Char(' '), 1).toInt();
    ASSERT_GT(first, 0);
    // A forgotten client would outlive the test too; its pid is taken for it
    // only while it runs that command.
    const auto stillFirst = [first] {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(first));
        return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll() == QByteArray("sleep\0" "30\0", 9);
    };
    struct EndFirst {
        std::function<bool()> running;
        pid_t pid;
        ~EndFirst()
        {
            if (running())
                ::kill(pid, SIGKILL);
        }
    } endFirst{stillFirst, first};
    lobby.Write(QStringLiteral("start sleep 31"));
    ASSERT_TRUE(lobby.WaitForLine(QStringLiteral("a client runs already")));
    lobby.Write(QStringLiteral("quit"));
    ASSERT_TRUE(lobby.WaitForExit(5000));
    EXPECT_EQ(lobby.CountLines(QStringLiteral("started ")), 1);
    EXPECT_EQ(lobby.CountLines(QStringLiteral("exited 143")), 1);
    EXPECT_FALSE(stillFirst());
}

TEST(LobbyStandin, AQuitRightAfterTheStartEndsTheClientBySigterm)
{
    ClientHarness h;
    Peer& lobby = h.StartLobby();
    lobby.Write(QStringLiteral("start sleep 30\nquit"));
    ASSERT_TRUE(lobby.WaitForExit(2000));
    EXPECT_TRUE(lobby.HasLine(QStringLiteral("exited 143"))) << lobby.Lines().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace jc::systemtest
