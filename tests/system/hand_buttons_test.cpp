// The send, chat-window and continue buttons after a hand has ended, clicked
// with the real pointer (xdotool) on the real client under Xvfb: after four
// zero totals, after a whole settlement and for a spectator; on the test's
// screen, and on a 1920x1080 one with no window manager and under openbox.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSize>
#include <QStandardPaths>
#include <cmath>
#include <memory>
#include <string>

#include "client_harness.h"
#include "connection/message.h"

namespace jc::systemtest {
namespace {

// The scenario with everything from its first line starting with `from` on
// replaced by `rest`.
QString Ending(const QString& scenario, const QString& from, const QString& rest)
{
    return scenario.left(scenario.indexOf(QLatin1Char('\n') + from) + 1) + rest;
}

// The typed line, then the ready; the test times each from its click.
const char* const kChatThenReady = "expect MsgChat seat=1 text@16=\"[会员]小明说道： hello\" timeout=60000\n"
                                   "expect MsgPlayerStatus seat=1 v0=0 v3=1 timeout=10000\n"
                                   "hold\n";

// Where the player meets the buttons: the screen (empty: the test's own)
// and the window manager.
struct Where {
    const char* name;
    QSize screen;
    WindowManager wm;
};

class ButtonsAfterAHand : public ::testing::TestWithParam<Where> {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs xdotool (scripts/deps)";
        if (GetParam().screen.isValid()) {
            ASSERT_TRUE(h.UseScreen(GetParam().screen)) << "Xvfb did not start";
        }
        ManageWindowsFor(GetParam().wm, h, wm);
        if (IsSkipped() || HasFatalFailure())
            return;
        scale = Xdotool({QStringLiteral("getdisplaygeometry")}) == QLatin1String("1024 768") ? 1.0 : 0.78125;
    }
    // xdotool on the display the client is on.
    QString Xdotool(const QStringList& args) { return RunTool(QStringLiteral("xdotool"), args, h.Environment()); }
    void Start(const QString& scenario, const QString& commandLine = QString())
    {
        h.StartLobby();
        const int port = h.StartServer(scenario);
        ASSERT_GT(port, 0);
        h.StartClient(commandLine.isEmpty() ? h.DirectLine() : commandLine.arg(port));
    }
    // Waits until the client has handled `count` messages of `code`, then
    // finds its main window.
    void WaitForDispatched(int code, int count, int timeoutMs)
    {
        ASSERT_TRUE(WaitUntil([&] { return Dispatched(h.Trace(), code) >= count; }, timeoutMs))
            << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
        const auto found = [&] {
            for (const QString& id : Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--pid"), QString::number(h.Client().Pid())})
                                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (Xdotool({QStringLiteral("getwindowname"), id}).startsWith(QStringLiteral("霁川麻将")))
                    window = id;
            return !window.isEmpty();
        };
        ASSERT_TRUE(WaitUntil(found, 10000));
    }
    // A click at a design point of the table.
    void Click(double x, double y)
    {
        Xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(std::lround(x * scale)),
                 QString::number(std::lround(y * scale)), QStringLiteral("click"), QStringLiteral("1")});
    }
    // A line typed into the chat box, then a click on 发送.
    void TypeAndSend()
    {
        Click(420, 748);
        Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), QStringLiteral("hello")});
        Click(573 + 24, 730 + 15);
    }
    void ClickContinue() { Click(718 + 27, 699 + 15); }
    // The server receives a frame whose report line starts with `line` within 2 s.
    bool ReceivedSoon(const QString& line)
    {
        return h.Server().WaitForLine(QStringLiteral("recv ") + line, 2000);
    }
    // Chat, then continue: each frame within 2 s of its click.
    void ChatThenContinue()
    {
        TypeAndSend();
        EXPECT_TRUE(ReceivedSoon(QStringLiteral("MsgChat seat=1 ")))
            << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
        ClickContinue();
        EXPECT_TRUE(ReceivedSoon(QStringLiteral("MsgPlayerStatus seat=1 b5=0 b7=0 v=[0,0,0,1]")))
            << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral(": hold"), 2000));
        EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
        EXPECT_TRUE(h.Client().Running());
    }

    ClientHarness h;
    std::unique_ptr<Peer> wm;
    double scale = 1;
    QString window;
};

TEST_P(ButtonsAfterAHand, FourZeroTotalsGiveBackSendAndContinue)
{
    Start(SeatingScenario() + QStringLiteral("send MsgHandInfo seat=2 v0=7 v1=5 v2=0x26\n"
                                             "send MsgHandStart seat=2 v0=3 v1=4 v2=2 v3=5\n"
                                             "send MsgSettlement seat=1 v1=1\n"
                                             "send MsgSettlement seat=2 v1=1\n"
                                             "send MsgSettlement seat=4 v1=1\n"
                                             "send MsgSettlement seat=8 v1=1\n") +
          QString::fromUtf8(kChatThenReady));
    WaitForDispatched(MsgSettlement, 4, 30000);
    ChatThenContinue();
}

TEST_P(ButtonsAfterAHand, ASettledHandGivesBackSendAndContinue)
{
    Start(Ending(ScenarioText(QStringLiteral("settlement.scn")), QStringLiteral("expect MsgPlayerStatus"),
                 QString::fromUtf8(kChatThenReady)));
    // The sixteenth result item shows the settlement board.
    WaitForDispatched(MsgResultItem, 16, 60000);
    ChatThenContinue();
}

TEST_P(ButtonsAfterAHand, ASpectatorSendsOnceTheWatchedHandHasEnded)
{
    Start(Ending(ScenarioText(QStringLiteral("spectator-offers.scn")), QStringLiteral("hold"),
                 QStringLiteral("expect MsgChat timeout=60000\nhold\n")),
          QStringLiteral("alice$pw123$127.0.0.1$%1$霁川一号桌$1003"));
    WaitForDispatched(MsgSettlement, 4, 60000);
    TypeAndSend();
    EXPECT_TRUE(ReceivedSoon(QStringLiteral("MsgChat seat=4 "))) << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
    // Its continue click says nothing for the watched player.
    ClickContinue();
    EXPECT_FALSE(ReceivedSoon(QStringLiteral("MsgPlayerStatus")));
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    EXPECT_TRUE(h.Client().Running());
}

INSTANTIATE_TEST_SUITE_P(, ButtonsAfterAHand,
                         ::testing::Values(Where{"TestScreen", QSize(), WindowManager::None},
                                           Where{"BigScreenNoWindowManager", QSize(1920, 1080), WindowManager::None},
                                           Where{"BigScreenOpenbox", QSize(1920, 1080), WindowManager::Openbox}),
                         [](const ::testing::TestParamInfo<Where>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jc::systemtest
