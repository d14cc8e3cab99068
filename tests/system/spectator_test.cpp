// The real client started as a spectator watches a scripted hand from its
// start and joins another in the middle, and answers nothing for the watched
// player, under Xvfb.
#include <gtest/gtest.h>

#include "client_harness.h"

namespace jc::systemtest {
namespace {


// Five fields, then the user id of the watched player, with no final "$".
QString spectatorLine(int port)
{
    return QStringLiteral("alice$pw123$127.0.0.1$%1$霁川一号桌$1003").arg(port);
}

struct Watch {
    const char* scenario;
    int discards;
    std::vector<std::pair<int, int>> counts;  // message code, times dispatched
};

class Spectating : public ::testing::TestWithParam<Watch> {};

TEST_P(Spectating, TheWholeScriptIsShownAndTheClientStays)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    const Watch w = GetParam();
    ClientHarness h;
    Peer& lobby = h.StartLobby();
    const int port = h.StartServer(ScenarioText(QLatin1String(w.scenario)));
    ASSERT_GT(port, 0);
    Peer& client = h.StartClient(spectatorLine(port));
    // Each discard holds the view a second, each other seat's claim two.
    ASSERT_TRUE(WaitUntil([&] { return Dispatched(h.Trace(), 2) == w.discards; }, 60000));
    const QStringList trace = h.Trace();
    for (auto [code, n] : w.counts)
        EXPECT_EQ(Dispatched(trace, code), n) << "code " << code;
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    EXPECT_TRUE(client.Running()) << "no error path was taken";
    EXPECT_TRUE(lobby.Running());
}

INSTANTIATE_TEST_SUITE_P(, Spectating,
                         ::testing::Values(Watch{"spectator-hand.scn", 5, {{41, 1}, {20, 4}, {1, 12}, {5, 9}, {7, 4}}},
                                           Watch{"spectator-join.scn", 3, {{41, 1}, {20, 4}, {40, 4}, {5, 2}, {7, 1}}}),
                         [](const auto& info) { return info.index == 0 ? "FromTheHandsStart" : "JoiningInTheMiddle"; });

// Offers for the watched seat, a pao request and a settlement: a player's
// client answers each by its countdown, the spectator's client never.
TEST(SpectatorAnswers, NothingForTheWatchedPlayer)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    ClientHarness h;
    h.StartLobby();
    const int port = h.StartServer(ScenarioText(QStringLiteral("spectator-offers.scn")));
    ASSERT_GT(port, 0);
    Peer& client = h.StartClient(spectatorLine(port));
    ASSERT_TRUE(WaitUntil([&] { return Dispatched(h.Trace(), 9) == 4; }, 60000));
    const auto answered = [&] {
        for (const char* code : {"MsgClaim", "MsgDiscard", "MsgPao", "MsgPlayerStatus"})
            if (h.Server().HasLine(QStringLiteral("recv %1 ").arg(QLatin1String(code))))
                return true;
        return false;
    };
    // Longer than the longest of the countdowns: 16 s to the ready.
    EXPECT_FALSE(WaitUntil(answered, 17000))
        << h.Server().Lines().filter(QStringLiteral("recv ")).join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(h.Server().HasLine(QStringLiteral("recv MsgKeepAlive"))) << "the client did send";
    EXPECT_EQ(Dispatched(h.Trace(), 6), 2);
    EXPECT_EQ(Dispatched(h.Trace(), 26), 3);
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    EXPECT_TRUE(client.Running());
}

} // namespace
} // namespace jc::systemtest
