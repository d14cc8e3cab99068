// The real client started as the lobby starts it, under Xvfb.
#include <gtest/gtest.h>

#include <QFile>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    }
    ClientHarness h;
};

TEST_F(Startup, RestoresTheLobbyAndSendsTheExactLoginFrame)
{
    Peer& lobby = h.StartLobby();
    ASSERT_GT(h.StartServer(ExactLoginScenario()), 0);
    Peer& client = h.StartClient(h.DirectLine());
    // Start-up restores the lobby window, the login notice follows.
    EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x112 0xF120 0x0")));
    EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x16 0x0 0x0")));
    // The accepted login reply tells the lobby the client is online.
    EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x303 0x0 0x0")));
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": send MsgLogin v1=8 v3=1")));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    EXPECT_TRUE(client.Running());
    // The password never reaches the trace.
    for (const QString& l : h.Trace())
        EXPECT_FALSE(l.contains(QStringLiteral("pw123"))) << l.toStdString();
}

// The table font joins after the window is mapped, yet before any text is
// laid out: the table drawn at start-up, its location caption, system line
// and chat box, takes its Chinese from the cut and never maps the system's
// 17 MB font.
TEST_F(Startup, TheFirstTableDrawsItsChineseFromTheCutFont)
{
    Peer& lobby = h.StartLobby();
    ASSERT_GT(h.StartServer(ExactLoginScenario()), 0);
    Peer& client = h.StartClient(h.DirectLine());
    ASSERT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x303 0x0 0x0")));
    QFile maps(QStringLiteral("/proc/%1/maps").arg(client.Pid()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    EXPECT_TRUE(mapped.contains("/jichuan-hei.ttf"));
    EXPECT_FALSE(mapped.contains("wqy-zenhei"));
}

TEST_F(Startup, NoLobbyEndsTheProgram)
{
    ASSERT_GT(h.StartServer(ExactLoginScenario()), 0);
    Peer& client = h.StartClient(h.DirectLine());
    ASSERT_TRUE(client.WaitForExit(10000));
    EXPECT_EQ(client.ExitCode(), 0);
    EXPECT_TRUE(h.Trace().isEmpty());
}

TEST_F(Startup, ASecondInstanceIsRefused)
{
    Peer& lobby = h.StartLobby();
    ASSERT_GT(h.StartServer(ExactLoginScenario()), 0);
    Peer& first = h.StartClient(h.DirectLine());
    ASSERT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x303")));
    Peer& second = h.StartClient(h.DirectLine());
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("msgbox\t警告\t 霁川麻将游戏已经运行！")));
    EXPECT_TRUE(second.WaitForExit(10000));
    EXPECT_TRUE(first.Running());
    // The refused instance restores the lobby before it ends; the stand-in
    // may print it a moment after the client is gone.
    EXPECT_TRUE(WaitUntil([&] { return lobby.CountLines(QStringLiteral("recv 0x112 0xF120")) == 2; }, 10000));
}

TEST_F(Startup, AnEmptyCommandLineSaysToStartFromTheLobby)
{
    h.StartLobby();
    Peer& client = h.StartClient(QString());
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("msgbox\t警告\t本游戏需从游戏大厅中启动！")));
    EXPECT_TRUE(client.WaitForExit(10000));
}

TEST_F(Startup, AnUnusablePortRestoresTheLobbyAndEnds)
{
    Peer& lobby = h.StartLobby();
    Peer& client = h.StartClient(QStringLiteral("alice$pw$127.0.0.1$70000$桌$0$$0$$$"));
    EXPECT_TRUE(client.WaitForExit(10000));
    EXPECT_TRUE(WaitUntil([&] { return lobby.CountLines(QStringLiteral("recv 0x112 0xF120")) >= 2; }, 10000));
    EXPECT_TRUE(h.Trace().isEmpty());
}

} // namespace
} // namespace jc::systemtest
