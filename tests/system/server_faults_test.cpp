// A game server that misbehaves, against the real client: it hangs up, stops
// in the middle of a frame, or floods the receive ring. The client never
// crashes or hangs: it hands the user back to the lobby, or ends through its
// error exit with the lobby restored.
#include <gtest/gtest.h>

#include <QElapsedTimer>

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

// A server that takes the login and never answers it, or answers it one
// byte out of step so that no reply is ever read: the client gives the login
// 20 s and then takes the lost-connection path, once.
struct SilentCase {
    const char* name;
    QString afterLogin;
};

void PrintTo(const SilentCase& c, std::ostream* out) { *out << c.name; }

class LoginUnanswered : public ::testing::TestWithParam<SilentCase> {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    }
    ClientHarness h;
};

TEST_P(LoginUnanswered, EndsAsALostConnectionAfterTheWait)
{
    constexpr qint64 kWaitMs = 20000;
    Peer& lobby = h.StartLobby();
    ASSERT_GT(h.StartServer(QStringLiteral("ignore MsgKeepAlive\naccept\nexpect-login account=\"alice\"\n") +
                            GetParam().afterLogin + QStringLiteral("hold\n")),
              0);
    Peer& client = h.StartClient(h.DirectLine());
    ASSERT_TRUE(h.Server().WaitForLine(QStringLiteral("recv MsgLogin"), 15000));
    QElapsedTimer sinceLogin;
    sinceLogin.start();
    const QString restore = QStringLiteral("recv 0x112 0xF120");
    ASSERT_EQ(lobby.CountLines(restore), 1);  // start-up's
    // Start-up restores the lobby once; the end of the wait brings it back again.
    ASSERT_TRUE(WaitUntil([&] { return lobby.CountLines(restore) >= 2; }, kWaitMs + 15000));
    EXPECT_GE(sinceLogin.elapsed(), kWaitMs - 2000) << "the wait ended early";
    EXPECT_TRUE(h.WaitForTrace(QStringLiteral("window\tminimized")));
    EXPECT_TRUE(h.Server().WaitForLine(QStringLiteral("connection closed")));
    EXPECT_FALSE(lobby.HasLine(QStringLiteral("recv 0x303"))) << "no login was taken";

    // At the lobby's disposal and seated nowhere; the path was taken once.
    EXPECT_TRUE(client.Running());
    lobby.Write(QStringLiteral("leave"));
    EXPECT_TRUE(lobby.WaitForLine(QStringLiteral("recv 0x400 0x0 0x0")));
    EXPECT_EQ(lobby.CountLines(restore), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoginUnanswered,
    ::testing::Values(SilentCase{"SilentAfterTheLogin", QString()},
                      // Every frame after the stray byte is read one byte late, as code 0.
                      SilentCase{"AStrayByteBeforeTheReply", QStringLiteral("raw 00\nsend MsgLogin v1=8 v3=1\n")}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace jc::systemtest
