// The real client plays a hand by real pointer clicks (XTest through
// xdotool) against the scripted server: a discard and a peng.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "client_harness.h"
#include "connection/message.h"

namespace jc::systemtest {
namespace {

QString HandScenario() { return SeatingScenario() + ScenarioText(QStringLiteral("peng.scn")); }

// Moves the pointer to a screen point and clicks the left button there.
bool ClickScreen(int x, int y)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                              QStringLiteral("click"), QStringLiteral("1")}) == 0;
}

class TableInputOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            GTEST_SKIP() << "needs xdotool (scripts/deps)";
    }
    int Dispatched(int code) const
    {
        int n = 0;
        for (const QString& l : h.Trace())
            if (l == QStringLiteral("dispatched\t%1").arg(code))
                ++n;
        return n;
    }
    ClientHarness h;
};

TEST_F(TableInputOnScreen, AClickDiscardsTheTileUnderThePointerAndAnotherTakesAPeng)
{
    h.StartLobby();
    ASSERT_GT(h.StartServer(HandScenario()), 0);
    Peer& client = h.StartClient(h.DirectLine());
    Peer& server = h.Server();

    // The first offer has been handled: the whole hand lies sorted.
    ASSERT_TRUE(WaitUntil([&] { return Dispatched(MsgClaimOptions) == 1; }, 60000));
    // Slot 13 of the own hand, the 9 of bamboo: x 643..691, y 564..642.
    ASSERT_TRUE(ClickScreen(667, 610));
    EXPECT_TRUE(server.WaitForLine(QStringLiteral("recv MsgDiscard seat=1 b5=0 b7=0 v=[0,0,0,0x4029]"), 10000));

    // Bob's 5 of characters offered: the peng button, Operation(1), lies at
    // 408..458 x 461..532.
    ASSERT_TRUE(WaitUntil([&] { return Dispatched(MsgClaimOptions) == 2; }, 30000));
    ASSERT_TRUE(ClickScreen(433, 496));
    EXPECT_TRUE(server.WaitForLine(QStringLiteral("recv MsgClaim seat=1 b5=0 b7=0 v=[8,0x2045,0x2045,0x2045]"),
                                   10000));
    EXPECT_TRUE(server.WaitForLine(QStringLiteral("hold"), 5000));
    EXPECT_FALSE(server.HasLine(QStringLiteral("fail")));
    // The pass went out first, before the discard, and nothing else.
    const QStringList frames = server.Lines().filter(QStringLiteral("recv Msg"));
    const QStringList own = frames.filter(QRegularExpression(QStringLiteral("recv Msg(Claim|Discard)")));
    ASSERT_EQ(own.size(), 3) << own.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(own[0].contains(QStringLiteral("v=[1,0,0,0]")));
    EXPECT_TRUE(client.Running());
}

} // namespace
} // namespace jc::systemtest
