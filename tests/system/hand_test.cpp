// The real client plays the scripted hand of ./scripts/run up to the first
// own turn, under Xvfb.
#include <gtest/gtest.h>


#include "client_harness.h"

namespace jc::systemtest {
namespace {

QString handScenario() { return ScenarioText(QStringLiteral("hand.scn")); }

TEST(ScriptedHand, IsDealtAndPlayedUpToTheOwnTurn)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    ClientHarness h;
    Peer& lobby = h.StartLobby();
    ASSERT_GT(h.StartServer(handScenario()), 0);
    Peer& client = h.StartClient(h.DirectLine());
    // The claim offer of the own turn is the last frame before the server
    // waits for the own discard.
    ASSERT_TRUE(h.WaitForTrace(QStringLiteral("dispatched\t6"), 30000));
    const QStringList trace = h.Trace();
    EXPECT_EQ(Dispatched(trace, 41), 1);
    EXPECT_EQ(Dispatched(trace, 4), 1);
    EXPECT_EQ(Dispatched(trace, 26), 2);
    EXPECT_EQ(Dispatched(trace, 1), 12);
    EXPECT_EQ(Dispatched(trace, 5), 8);  // five single tiles of the deal, three draws
    EXPECT_EQ(Dispatched(trace, 2), 3);
    EXPECT_TRUE(lobby.HasLine(QStringLiteral("recv 0x467 0x0 0x0"))) << "the lobby heard of the deal";
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    EXPECT_TRUE(client.Running());
}

} // namespace
} // namespace jc::systemtest
