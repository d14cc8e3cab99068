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

// The lobby sees the plain error exit; stderr and the trace get one line
// that names the field and the value refused, never a password.
TEST_F(Startup, AMalformedLineIsRefusedInOneLineThatNamesTheField)
{
    const struct {
        const char* line;
        const char* refusal;
    } cases[] = {
        {"alice$pw$127.0.0.1$70000$桌$0$$0$$$", R"(port "70000" refused: not a whole number 1..65535)"},
        {"小明$pw$127.0.0.1$9000$桌$0$$0$$$", R"(account "小明" refused: a character does not fit one byte)"},
        {"bob$pw$127.0.0.1$9000$桌$abc", R"(user id "abc" refused: not a whole number)"},
        {"alice$pw$127.0.0.1$9000$桌$3$$0$$$", R"(proxy kind "3" refused: neither 0 (direct) nor 5 (SOCKS5))"},
        {"alice$密码pw$127.0.0.1$9000$桌$0$$0$$$", "password refused (value withheld): a character does not fit one byte"},
    };
    Peer& lobby = h.StartLobby();
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const int restores = lobby.CountLines(QStringLiteral("recv 0x112 0xF120"));
        Peer& client = h.StartClient(QString::fromUtf8(c.line));
        ASSERT_TRUE(client.WaitForExit(10000));
        EXPECT_FALSE(client.Crashed());
        EXPECT_EQ(client.ExitCode(), 0);
        // Start-up restores the lobby, then the error path once more.
        EXPECT_TRUE(WaitUntil([&] { return lobby.CountLines(QStringLiteral("recv 0x112 0xF120")) == restores + 2; }, 10000));
        const QString refusal = QStringLiteral("command line: ") + QString::fromUtf8(c.refusal);
        EXPECT_EQ(client.Lines().join(QLatin1Char('\n')).toStdString(), ("jichuan-mahjong: " + refusal).toStdString());
        const QStringList refused = h.Trace().filter(QStringLiteral("refused\t"));
        EXPECT_EQ(refused.size(), ++run);
        EXPECT_EQ(refused.value(run - 1).toStdString(), ("refused\t" + refusal).toStdString());
    }
    for (const QString& l : h.Trace())
        EXPECT_FALSE(l.contains(QStringLiteral("密码pw"))) << l.toStdString();
}

class FirstShow : public ::testing::TestWithParam<WindowManager> {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
        if (GetParam() == WindowManager::None)
            return;
        if (const QString missing = MissingWindowManagerTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " not installed (scripts/deps)";
        wm = StartWindowManager(GetParam(), h.Environment());
        ASSERT_TRUE(wm);
    }
    ClientHarness h;
    std::unique_ptr<Peer> wm;
};

// The table's first show minimises the lobby that start-up restored, the
// next command the lobby gets, with nothing from the server: this one takes
// the login and never answers.
TEST_P(FirstShow, MinimisesTheLobbyRightAfterItsRestore)
{
    Peer& lobby = h.StartLobby();
    ASSERT_GT(h.StartServer(QStringLiteral("accept\nexpect-login account=\"alice\"\nhold\n")), 0);
    h.StartClient(h.DirectLine());
    EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x112 0xF020 0x0"), 3000));
    const QStringList commands = lobby.Lines().filter(QStringLiteral("recv 0x112 "));
    EXPECT_EQ(commands.mid(0, 2).join(QLatin1Char('/')).toStdString(), "recv 0x112 0xF120 0x0/recv 0x112 0xF020 0x0");
}

INSTANTIATE_TEST_SUITE_P(, FirstShow, ::testing::Values(WindowManager::None, WindowManager::Openbox),
                         [](const ::testing::TestParamInfo<WindowManager>& info) { return WindowManagerName(info.param); });

// Without a display Qt would abort; the client says so and fails plainly.
TEST_F(Startup, NoDisplayEndsInOneLineAndAFailure)
{
    int unused = 900;
    while (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused)))
        ++unused;
    const struct {
        const char* name;
        QString display;  // empty: not set
        QString said;
    } cases[] = {
        {"unset", QString(), QStringLiteral("jichuan-mahjong: no X display to open: DISPLAY is not set")},
        {"nobody serves it", QStringLiteral(":%1").arg(unused),
         QStringLiteral("jichuan-mahjong: cannot open the X display \":%1\"").arg(unused)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = h.Environment();
        if (c.display.isEmpty())
            env.remove(QStringLiteral("DISPLAY"));
        else
            env.insert(QStringLiteral("DISPLAY"), c.display);
        Peer client(BinaryPath(QStringLiteral("jichuan-mahjong")), {QStringLiteral("alice$pw$127.0.0.1$9000$桌$0$$0$$$")}, env);
        ASSERT_TRUE(client.WaitForExit(10000));
        EXPECT_FALSE(client.Crashed());
        EXPECT_EQ(client.ExitCode(), 1);
        EXPECT_EQ(client.Lines().join(QLatin1Char('\n')).toStdString(), c.said.toStdString());
    }
}

} // namespace
} // namespace jc::systemtest
