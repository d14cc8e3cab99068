// The window shell of the real client under Xvfb, without a window manager
// and under openbox: real key presses and pointer moves (xdotool) on the boss
// key, the player card, the sound settings and the exit dialog, and the web
// banner loaded from a page served here on loopback. With JICHUAN_SHOTS
// naming a folder, each step leaves a screenshot there.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTcpServer>
#include <cmath>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

QString Xdotool(const QStringList& args) { return RunTool(QStringLiteral("xdotool"), args); }

// A property of a window as xprop prints it after "= ", texts in UTF-8.
QString XProperty(const QString& window, const char* name)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    const QString out = RunTool(QStringLiteral("xprop"), {QStringLiteral("-id"), window, QString::fromLatin1(name)}, env);
    const qsizetype eq = out.indexOf(QLatin1String(" = "));
    return eq < 0 ? QString() : out.mid(eq + 3);
}

class Shell : public ::testing::TestWithParam<WindowManager> {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
        if (const QString missing = MissingWindowManagerTools(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " not installed (scripts/deps)";
        screen = QGuiApplication::primaryScreen()->size();
        scale = screen == QSize(1024, 768) ? 1.0 : 0.78125;
        // Minimising and restoring are the window manager's work; without
        // one a minimised window stays on the screen.
        if (!UnderWindowManager())
            return;
        wm = StartWindowManager(GetParam(), h.Environment());
        ASSERT_TRUE(wm);
    }
    bool UnderWindowManager() const { return GetParam() == WindowManager::Openbox; }
    void TearDown() override
    {
        if (!window.isEmpty())
            h.Client().Stop();
        wm.reset();
    }

    // The client seated at the full table of the scenario, then `rest`.
    void StartSeated(const QString& rest, const QString& login = QStringLiteral("send MsgLogin v1=8 v3=1"))
    {
        h.StartLobby();
        QString scenario = SeatingScenario();
        scenario.replace(QStringLiteral("send MsgLogin v1=8 v3=1"), login);
        ASSERT_GT(h.StartServer(QStringLiteral("ignore MsgKeepAlive\n") + scenario + rest), 0);
        h.StartClient(h.DirectLine());
        ASSERT_TRUE(h.WaitForTrace(QStringLiteral("window\tmaximized"), 15000))
            << h.Trace().join(QLatin1Char('\n')).toStdString() << "\n--\n"
            << h.Client().Lines().join(QLatin1Char('\n')).toStdString() << "\n--\n"
            << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(WaitUntil([&] { return h.Trace().count(QStringLiteral("dispatched\t20")) >= 8; }, 15000))
            << h.Trace().join(QLatin1Char('\n')).toStdString() << "\n-- client running " << h.Client().Running()
            << "\n" << h.Client().Lines().join(QLatin1Char('\n')).toStdString() << "\n-- lobby\n"
            << h.Lobby().Lines().join(QLatin1Char('\n')).toStdString() << "\n-- server\n"
            << h.Server().Lines().join(QLatin1Char('\n')).toStdString() << "\n-- windows\n"
            << RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")}).toStdString();
        // The main window by its class and title: Qt's client leader has the
        // title but no class, the pop-ups the class but their own titles.
        const QStringList ids = Xdotool({QStringLiteral("search"), QStringLiteral("--pid"),
                                         QString::number(h.Client().Pid()), QStringLiteral("--class"),
                                         QStringLiteral("^jichuan-mahjong$")})
                                    .split(QLatin1Char('\n'));
        for (const QString& id : ids)
            if (Xdotool({QStringLiteral("getwindowname"), id}) == QStringLiteral("霁川麻将"))
                window = id;
        ASSERT_FALSE(window.isEmpty());
        ASSERT_TRUE(WaitUntil([&] { return MapState(window) == QLatin1String("IsViewable"); }, 5000))
            << window.toStdString() << " " << MapState(window).toStdString();
        // The table takes the keyboard focus with a click on its cloth.
        MoveTo(500, 300);
        Xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }
    // A point of the design table in the main window, at the layout's scale.
    void MoveTo(double x, double y)
    {
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                 QString::number(std::lround(x * scale)), QString::number(std::lround(y * scale))});
    }
    void Click(double x, double y)
    {
        MoveTo(x, y);
        Xdotool({QStringLiteral("click"), QStringLiteral("1")});
    }
    void Key(const QString& key) { Xdotool({QStringLiteral("key"), key}); }
    // Returns once the client has handled every event the display sent it
    // before: two questions from the lobby, the second asked after the first
    // was answered, so that the window-system events queued with the first
    // have reached the client's handlers too.
    void SyncWithClient()
    {
        for (int round = 0; round < 2; ++round) {
            const int answers = Answers();
            h.Lobby().Write(QStringLiteral("busy"));
            ASSERT_TRUE(WaitUntil([&] { return Answers() > answers; }, 10000));
        }
    }
    int Answers()
    {
        return h.Lobby().CountLines(QStringLiteral("recv 0x400 ")) + h.Lobby().CountLines(QStringLiteral("recv 0x465 "));
    }
    int BossTrace(const QString& detail) const { return h.Trace().count(QStringLiteral("boss key\t") + detail); }
    // Minimised: off the screen when a window manager hides it.
    void ExpectMinimised()
    {
        EXPECT_TRUE(h.WaitForTrace(QStringLiteral("window\tminimized")));
        if (UnderWindowManager()) {
            EXPECT_TRUE(WaitUntil([&] { return MapState(window) == QLatin1String("IsUnMapped"); }, 5000));
        }
    }
    static QString MapState(const QString& id)
    {
        static const QRegularExpression state(QStringLiteral("Map State: (\\w+)"));
        return state.match(RunTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id})).captured(1);
    }
    // The client's pop-up whose title begins so, when it is on the screen.
    bool PopUpShown(const QString& title) { return !PopUp(title).isEmpty(); }
    QString PopUp(const QString& title)
    {
        return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                        QLatin1Char('^') + title})
            .split(QLatin1Char('\n'))
            .value(0);
    }
    void Shot(const QString& what)
    {
        const QString dir = qEnvironmentVariable("JICHUAN_SHOTS");
        if (dir.isEmpty())
            return;
        QDir().mkpath(dir);
        // Let the window manager and the client finish drawing.
        WaitUntil([] { return false; }, 300);
        RunTool(QStringLiteral("import"),
            {QStringLiteral("-window"), QStringLiteral("root"),
             QDir(dir).filePath(QStringLiteral("shell-%1-%2x%3.png").arg(what).arg(screen.width()).arg(screen.height()))});
    }

    ClientHarness h;
    std::unique_ptr<Peer> wm;
    QSize screen;
    double scale = 1;
    QString window;
};

class ShellUnderWindowManager : public Shell {};

TEST_P(Shell, F1HidesTheTableAndARestoreBringsItBack)
{
    StartSeated(QStringLiteral("hold\n"));
    const int lobbyMinimized = h.Lobby().CountLines(QStringLiteral("recv 0x112 0xF020"));
    Key(QStringLiteral("F1"));
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("boss key\ton, turn time 0")));
    ExpectMinimised();
    EXPECT_TRUE(WaitUntil([&] {
        return h.Lobby().CountLines(QStringLiteral("recv 0x112 0xF020")) > lobbyMinimized;
    }, 5000));
    Shot(QStringLiteral("boss-key"));
    SyncWithClient();
    EXPECT_EQ(BossTrace(QStringLiteral("off, turn time 8")), 0) << h.Trace().join('\n').toStdString();
    if (!UnderWindowManager()) {
        // Nothing hides the window, nor brings it back: the boss state holds.
        EXPECT_EQ(MapState(window), QStringLiteral("IsViewable"));
        EXPECT_TRUE(h.Client().Running());
        return;
    }

    // The user brings the window back through the window manager.
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("boss key\toff, turn time 8")));
    EXPECT_EQ(MapState(window), QStringLiteral("IsViewable"));
    EXPECT_TRUE(WaitUntil([&] {
        return h.Lobby().CountLines(QStringLiteral("recv 0x112 0xF020")) > lobbyMinimized + 1;
    }, 5000));
    EXPECT_TRUE(h.Client().Running());
}

// The window manager iconifies and restores in steps; the boss state follows
// only the window's real coming back.
TEST_P(ShellUnderWindowManager, F1AndRestoreTwentyTimesInARow)
{
    StartSeated(QStringLiteral("hold\n"));
    for (int i = 1; i <= 20; ++i) {
        SCOPED_TRACE(i);
        const int lobbyMinimized = h.Lobby().CountLines(QStringLiteral("recv 0x112 0xF020"));
        Key(QStringLiteral("F1"));
        ASSERT_TRUE(WaitUntil([&] { return BossTrace(QStringLiteral("on, turn time 0")) == i; }, 10000));
        ASSERT_TRUE(WaitUntil([&] { return MapState(window) == QLatin1String("IsUnMapped"); }, 5000));
        SyncWithClient();
        ASSERT_EQ(BossTrace(QStringLiteral("off, turn time 8")), i - 1) << h.Trace().join('\n').toStdString();

        Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        ASSERT_TRUE(WaitUntil([&] { return BossTrace(QStringLiteral("off, turn time 8")) == i; }, 10000))
            << h.Trace().join('\n').toStdString();
        ASSERT_TRUE(WaitUntil([&] { return MapState(window) == QLatin1String("IsViewable"); }, 5000));
        // Back on the screen, the lobby goes down again.
        ASSERT_TRUE(WaitUntil([&] {
            return h.Lobby().CountLines(QStringLiteral("recv 0x112 0xF020")) > lobbyMinimized + 1;
        }, 5000));
    }
    EXPECT_TRUE(h.Client().Running());
}

// Under a window manager the captions are the forms' own, in both of the
// names it reads, with nothing after them.
TEST_P(ShellUnderWindowManager, EveryWindowIsCaptionedAsItsFormAlone)
{
    StartSeated(QStringLiteral("send MsgPao seat=2 v1=0 v3=2\nhold\n"));
    ASSERT_TRUE(WaitUntil([&] { return PopUpShown(QStringLiteral("跑牌")); }, 5000));
    Click(648 + 27, 731 + 15);  // 战绩
    ASSERT_TRUE(WaitUntil([&] { return PopUpShown(QStringLiteral("战绩板")); }, 5000));
    Click(718 + 27, 731 + 15);  // 英雄榜
    ASSERT_TRUE(WaitUntil([&] { return PopUpShown(QStringLiteral("英雄榜")); }, 5000));
    const struct {
        QString id;
        const char* caption;
    } windows[] = {
        {window, "霁川麻将"},
        {PopUp(QStringLiteral("战绩板")), "战绩板"},
        {PopUp(QStringLiteral("英雄榜")), "英雄榜"},
        {PopUp(QStringLiteral("跑牌")), "跑牌"},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.caption);
        const std::string quoted = std::string("\"") + w.caption + "\"";
        EXPECT_EQ(XProperty(w.id, "WM_NAME").toStdString(), quoted);
        EXPECT_EQ(XProperty(w.id, "_NET_WM_NAME").toStdString(), quoted);
    }
}

// The pao dialog has no minimise or maximise box. Openbox gives every title
// bar a minimise box whatever the window asks for, so the dialog has none:
// its picture is its frame.
TEST_P(ShellUnderWindowManager, ThePaoDialogHasNoTitleBarToMinimiseOrMaximiseFrom)
{
    StartSeated(QStringLiteral("send MsgPao seat=2 v1=0 v3=2\nhold\n"));
    ASSERT_TRUE(WaitUntil([&] { return PopUpShown(QStringLiteral("跑牌")); }, 5000));
    QString extents;
    ASSERT_TRUE(WaitUntil([&] {
        extents = XProperty(PopUp(QStringLiteral("跑牌")), "_NET_FRAME_EXTENTS");
        return !extents.isEmpty();
    }, 5000));
    EXPECT_EQ(extents.toStdString(), "0, 0, 0, 0");  // left, right, top, bottom
}

TEST_P(Shell, HoveringAPortraitShowsThePlayerCardAndTheTableHidesIt)
{
    StartSeated(QStringLiteral("hold\n"));
    MoveTo(7 + 35, 15 + 31);  // the left player's portrait
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("card\tshown")));
    EXPECT_TRUE(WaitUntil([&] { return PopUpShown(QStringLiteral("玩家信息")); }, 5000));
    Shot(QStringLiteral("player-card"));
    MoveTo(500, 300);
    EXPECT_TRUE(WaitUntil([&] { return !PopUpShown(QStringLiteral("玩家信息")); }, 5000));
}

TEST_P(Shell, TheSoundSettingsButtonOpensAndClosesTheDialog)
{
    StartSeated(QStringLiteral("hold\n"));
    Click(788 + 27, 699 + 15);  // 设置
    ASSERT_TRUE(WaitUntil([&] { return PopUpShown(QStringLiteral("音效设置")); }, 5000));
    Shot(QStringLiteral("sound-settings"));
    Click(788 + 27, 699 + 15);
    EXPECT_TRUE(WaitUntil([&] { return !PopUpShown(QStringLiteral("音效设置")); }, 5000));
}

TEST_P(Shell, EscOpensTheExitDialogAndLeaveReturnsToTheLobby)
{
    StartSeated(QStringLiteral("expect MsgPlayerStatus seat=1 v0=0 v3=0\nwait-close\n"));
    const int restores = h.Lobby().CountLines(QStringLiteral("recv 0x112 0xF120"));
    Key(QStringLiteral("Escape"));
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("exit dialog\topen")));
    ASSERT_TRUE(WaitUntil([&] { return PopUpShown(QStringLiteral("退出")); }, 5000));
    Shot(QStringLiteral("exit-dialog"));
    const QString dialog = PopUp(QStringLiteral("退出"));
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), dialog,
             QStringLiteral("80"), QStringLiteral("125"), QStringLiteral("click"), QStringLiteral("1")});

    // The leave message reached the server, the lobby is back, the table minimised.
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": wait-close")));
    EXPECT_TRUE(h.Server().WaitForExit());
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    EXPECT_TRUE(WaitUntil([&] { return h.Lobby().CountLines(QStringLiteral("recv 0x112 0xF120")) > restores; }, 5000));
    EXPECT_TRUE(h.Lobby().WaitForLine(QStringLiteral("restored")));
    ExpectMinimised();
    EXPECT_TRUE(h.Client().Running());
}

TEST_P(Shell, TheBannerPageIsLoadedAndShownOverItsFrame)
{
    PageServer pages(QByteArrayLiteral("<html><head><meta charset=\"utf-8\"></head>"
                                       "<body style=\"margin:0;background:#b01818;color:#ffe08a;"
                                       "font:bold 15px sans-serif;text-align:center\">霁川<br>广告</body></html>"));
    StartSeated(QStringLiteral("hold\n"), QStringLiteral("send MsgLogin v1=8 v3=1 text@16=\"%1\"latin1")
                                               .arg(pages.Url(QStringLiteral("/banner.html"))));
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("banner\tshown"), 20000));
    EXPECT_TRUE(pages.requests.contains(QStringLiteral("/banner.html")));
    // Two pixels inside the frame, at the frame's size.
    const auto at = [&](double v) { return std::lround(v * scale); };
    const QString place = QStringLiteral("banner\tshown %1 %2 %3 %4")
                              .arg(std::lround(936 * scale + 2))
                              .arg(std::lround(680 * scale + 2))
                              .arg(at(82))
                              .arg(at(80));
    EXPECT_TRUE(h.Trace().contains(place)) << place.toStdString() << "\n" << h.Trace().join('\n').toStdString();
    Shot(QStringLiteral("banner"));
}

TEST_P(Shell, ABannerThatFailsLeavesTheTableAsItWas)
{
    // A port nobody listens on: the page fails.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    StartSeated(QStringLiteral("hold\n"), QStringLiteral("send MsgLogin v1=8 v3=1 text@16=\"http://127.0.0.1:%1/x\"latin1")
                                               .arg(port));
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("banner\tfailed"), 20000));
    EXPECT_FALSE(h.WaitForTrace(QStringLiteral("banner\tshown"), 500));
    EXPECT_TRUE(h.Client().Running());
}

std::string WindowManagerName(const ::testing::TestParamInfo<WindowManager>& info)
{
    return jc::systemtest::WindowManagerName(info.param);
}

INSTANTIATE_TEST_SUITE_P(, Shell, ::testing::Values(WindowManager::None, WindowManager::Openbox), WindowManagerName);
INSTANTIATE_TEST_SUITE_P(, ShellUnderWindowManager, ::testing::Values(WindowManager::Openbox), WindowManagerName);

} // namespace
} // namespace jc::systemtest
