// The real client started as the lobby starts it, under Xvfb.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <optional>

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

// One line of text a terminal prints as it stands: no control, no line or
// paragraph separator, no format character (a bidi override, a zero width).
::testing::AssertionResult OnePrintableLine(const QByteArray& out)
{
    if (!out.endsWith('\n') || out.count('\n') != 1)
        return ::testing::AssertionFailure() << "not one line: " << out.toStdString();
    const QString line = QString::fromUtf8(out.chopped(1));
    for (const char32_t u : line.toUcs4()) {
        const QChar::Category c = QChar::category(u);
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f) || c == QChar::Separator_Line || c == QChar::Separator_Paragraph ||
            c == QChar::Other_Format || c == QChar::Other_Surrogate || u == 0xfffd)
            return ::testing::AssertionFailure()
                   << "U+" << QString::number(u, 16).toStdString() << " in " << out.toStdString();
    }
    return ::testing::AssertionSuccess();
}

// A "$" in the password moves its later pieces into the fields after it;
// wherever they land, stderr and the trace show the field and the reason,
// and an account's own characters come out as one printable line.
TEST_F(Startup, ARefusalNeverPrintsAPieceOfThePassword)
{
    const char* const pieces[] = {"pA", "sS", "wO", "rd9", "wORd9"};
    const QString withheldPort = QStringLiteral("port refused (value withheld): not a whole number 1..65535");
    const struct {
        QString line;
        QString refusal;
    } cases[] = {
        {QStringLiteral("alice$pA$sS$127.0.0.1$24101$霁川一号桌$0$$0$$$"), withheldPort},
        {QStringLiteral("alice$pA$sS$wORd9$127.0.0.1$24101$霁川一号桌$0$$0$$$"), withheldPort},
        {QStringLiteral("alice$pA$sS$wO$rd9$127.0.0.1$24101$霁川一号桌$0$$0$$$"), withheldPort},
        {QStringLiteral("alice$pA$x$9000$lo$wORd9$127.0.0.1$24101$霁川一号桌$0$$0$$$"),
         QStringLiteral("proxy kind refused (value withheld): not a whole number -32768..32767")},
        {QStringLiteral("alice$pA$x$9000$lo$0$ph$wORd9$127.0.0.1$24101$霁川一号桌$0$$0$$$"),
         QStringLiteral("proxy port refused (value withheld): not a whole number 0..65535")},
        {QStringLiteral("bob$pA$sS$wORd9$127.0.0.1$24101$霁川一号桌$678"), withheldPort},
        {QStringLiteral("bob$pA$x$9000$lo$wORd9$127.0.0.1$24101$霁川一号桌$678"),
         QStringLiteral("user id refused (value withheld): not a whole number")},
        {QStringLiteral("小\u0085明\u2028\u2029\u009B2J\u202E$pw$127.0.0.1$24101$霁川一号桌$0$$0$$$"),
         QStringLiteral("account \"小?明???2J?\" refused: a character does not fit one byte")},
    };
    Peer& lobby = h.StartLobby();
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const int restores = lobby.CountLines(QStringLiteral("recv 0x112 0xF120"));
        Peer& client = h.StartClient(c.line);
        ASSERT_TRUE(client.WaitForExit(10000));
        EXPECT_EQ(client.ExitCode(), 0);
        EXPECT_TRUE(WaitUntil([&] { return lobby.CountLines(QStringLiteral("recv 0x112 0xF120")) == restores + 2; }, 10000));
        const QString refusal = QStringLiteral("command line: ") + c.refusal;
        EXPECT_EQ(client.Output().toStdString(), ("jichuan-mahjong: " + refusal + "\n").toStdString());
        EXPECT_TRUE(OnePrintableLine(client.Output()));
        const QStringList refused = h.Trace().filter(QStringLiteral("refused\t"));
        ASSERT_EQ(refused.size(), ++run);
        EXPECT_EQ(refused.last().toStdString(), ("refused\t" + refusal).toStdString());
        EXPECT_TRUE(OnePrintableLine(refused.last().section(QLatin1Char('\t'), 1).toUtf8() + '\n'));
    }
    for (const QString& l : h.Trace() + lobby.Lines())
        for (const char* piece : pieces)
            EXPECT_FALSE(l.contains(QLatin1String(piece))) << l.toStdString();
}

class FirstShow : public ::testing::TestWithParam<WindowManager> {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
        ManageWindowsFor(GetParam(), h, wm);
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

// An X server of the test's own on a display it picks; its display name,
// or empty when it did not come up.
QString StartXvfb(std::unique_ptr<Peer>& xvfb, const QProcessEnvironment& env, QStringList args = {})
{
    args << QStringLiteral("-displayfd") << QStringLiteral("1") << QStringLiteral("-nolisten") << QStringLiteral("tcp")
         << QStringLiteral("-screen") << QStringLiteral("0") << QStringLiteral("640x480x24");
    xvfb = std::make_unique<Peer>(QStringLiteral("Xvfb"), args, env);
    static const QRegularExpression number(QStringLiteral("^[0-9]+$"));
    QString display;
    WaitUntil([&] {
        for (const QString& l : xvfb->Lines())
            if (number.match(l).hasMatch())
                display = QLatin1Char(':') + l;
        return !display.isEmpty() || !xvfb->Running();
    }, 10000);
    return display;
}

// A display that is there yet cannot be used: a screen it does not have, a
// server that takes the connection and never answers, one that refuses the
// client. Qt would abort, hang or add lines of its own.
TEST_F(Startup, AnUnusableDisplayEndsInOneLineAndAFailure)
{
    QTemporaryDir dir;
    const QString cookies = dir.filePath(QStringLiteral("cookies"));
    RunTool(QStringLiteral("xauth"), {QStringLiteral("-f"), cookies, QStringLiteral("add"), QStringLiteral(":0"),
                                      QStringLiteral("MIT-MAGIC-COOKIE-1"), QStringLiteral("00112233445566778899aabbccddeeff")});
    ASSERT_TRUE(QFile::exists(cookies));
    std::unique_ptr<Peer> open, locked;
    const QString plain = StartXvfb(open, h.Environment());
    const QString guarded = StartXvfb(locked, h.Environment(), {QStringLiteral("-auth"), cookies});
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_FALSE(guarded.isEmpty());
    const QString cannot = QStringLiteral("jichuan-mahjong: cannot open the X display \"%1\"");
    const struct {
        const char* name;
        QString display;
        bool stopped;
        QString said;  // the line, or its start where the server's reason follows
    } cases[] = {
        {"a screen it lacks", plain + QStringLiteral(".7"), false, cannot.arg(plain + QStringLiteral(".7")) + QStringLiteral(": it has no screen 7")},
        {"authorization refused", guarded, false, cannot.arg(guarded) + QStringLiteral(": ")},
        {"a stopped server", plain, true, cannot.arg(plain) + QStringLiteral(": no answer in 5 s")},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = h.Environment();
        env.insert(QStringLiteral("DISPLAY"), c.display);
        // No cookie of the guarded server's.
        env.insert(QStringLiteral("XAUTHORITY"), dir.filePath(QStringLiteral("none")));
        std::optional<Stopped> hold;
        if (c.stopped)
            hold.emplace(open->Pid());
        QElapsedTimer t;
        t.start();
        Peer client(BinaryPath(QStringLiteral("jichuan-mahjong")), {QStringLiteral("alice$pw$127.0.0.1$9000$桌$0$$0$$$")}, env);
        ASSERT_TRUE(client.WaitForExit(10000));
        EXPECT_LT(t.elapsed(), 10000);
        EXPECT_FALSE(client.Crashed());
        EXPECT_EQ(client.ExitCode(), 1);
        const QString out = QString::fromUtf8(client.Output());
        EXPECT_EQ(out.count(QLatin1Char('\n')), 1) << out.toStdString();
        EXPECT_TRUE(out.endsWith(QLatin1Char('\n')));
        EXPECT_TRUE(out.startsWith(c.said)) << out.toStdString();
        // The server's own reason follows in the line, or nothing does.
        if (c.said.endsWith(QLatin1String(": "))) {
            EXPECT_GT(out.trimmed().size(), c.said.size()) << out.toStdString();
        } else {
            EXPECT_EQ(out.chopped(1).toStdString(), c.said.toStdString());
        }
        const QStringList told = h.Trace().filter(QStringLiteral("no display\t"));
        EXPECT_EQ(told.size(), ++run);
        EXPECT_EQ(("jichuan-mahjong: " + told.value(run - 1).section(QLatin1Char('\t'), 1)).toStdString(),
                  out.chopped(1).toStdString());
    }
}

} // namespace
} // namespace jc::systemtest
