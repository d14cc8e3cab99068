// A game server that misbehaves, against the real client: it hangs up, stops
// in the middle of a frame, or floods the receive ring. The client never
// crashes or hangs: it hands the user back to the lobby, or ends through its
// error exit with the lobby restored.
#include <gtest/gtest.h>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

struct FaultCase {
    const char* name;
    QString scenario;
    bool clientEnds;  // the error exit; else the client stays at the lobby's disposal
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

QString Flood()
{
    // 130 frames: more than the 128 the receive ring holds, in one write.
    QString s = QStringLiteral("join {\n");
    for (int i = 0; i < 130; ++i)
        s += QStringLiteral("send MsgKeepAlive\n");
    return s + QStringLiteral("}\n");
}

class ServerFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    }
    ClientHarness h;
};

TEST_P(ServerFaults, TheLobbyGetsTheUserBack)
{
    const FaultCase& c = GetParam();
    Peer& lobby = h.StartLobby();
    ASSERT_GT(h.StartServer(QStringLiteral("ignore MsgKeepAlive\naccept\n") + c.scenario), 0);
    Peer& client = h.StartClient(h.DirectLine());
    // Start-up restores the lobby once; the fault brings it back again.
    EXPECT_TRUE(WaitUntil([&] { return lobby.CountLines(QStringLiteral("recv 0x112 0xF120")) >= 2; }, 15000));
    if (c.clientEnds) {
        EXPECT_TRUE(client.WaitForExit(10000));
        EXPECT_EQ(client.ExitCode(), 0);
        return;
    }
    EXPECT_TRUE(client.Running());
    // Seated nowhere: a leave question is answered "free".
    lobby.Write(QStringLiteral("leave"));
    EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x400 0x0 0x0")));
    // No frame was read from what the server sent.
    EXPECT_FALSE(h.WaitForTrace(QStringLiteral("dispatched"), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerFaults,
    ::testing::Values(
        FaultCase{"ClosesAfterAccept", QStringLiteral("close\n"), false},
        FaultCase{"HalfAFrameThenClose",
                  QStringLiteral("expect-login account=\"alice\"\nraw 00000012") + QString(2 * 132, QLatin1Char('0')) +
                      QStringLiteral("\nclose\n"),
                  false},
        FaultCase{"AFloodFillsTheReceiveRing", QStringLiteral("expect-login account=\"alice\"\n") + Flood() +
                                                    QStringLiteral("hold\n"),
                  true}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jc::systemtest
