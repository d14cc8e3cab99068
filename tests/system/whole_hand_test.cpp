// A whole hand through the real client with nobody at the keyboard: from the
// hand information to the ready frame, every answer a time-out's.
#include <gtest/gtest.h>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

TEST(WholeHand, PlaysThroughWithNoInputAtAll)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        GTEST_SKIP() << "needs an X display (scripts/with-xvfb)";
    ClientHarness h;
    h.StartLobby();
    ASSERT_GT(h.StartServer(QStringLiteral("include " JICHUAN_SOURCE_DIR "/tools/scenarios/whole-hand.scn\n")), 0);
    Peer& client = h.StartClient(h.DirectLine());

    // The pao default after 5 s, two turns of 8 s, the 15 s continue
    // countdown and the table's own pauses.
    const auto reachedHold = [&] {
        for (const QString& l : h.Server().Lines())
            if (l.endsWith(QLatin1String(" hold")) || l.contains(QLatin1String("fail")))
                return true;
        return false;
    };
    ASSERT_TRUE(WaitUntil(reachedHold, 120000)) << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")));
    // What the client sent after the seating: exactly the time-outs' answers and ready.
    const QStringList expected = {
        QStringLiteral("recv MsgPao seat=1 b5=0 b7=0 v=[0,2,0,1]"),
        QStringLiteral("recv MsgClaim seat=1 b5=0 b7=0 v=[1,0,0,0]"),
        QStringLiteral("recv MsgClaim seat=1 b5=0 b7=0 v=[1,0,0,0]"),
        QStringLiteral("recv MsgDiscard seat=1 b5=0 b7=0 v=[0,0,0,0x4015]"),
        QStringLiteral("recv MsgPlayerStatus seat=1 b5=0 b7=0 v=[0,0,0,1]"),
    };
    QStringList sent;
    for (const QString& l : h.Server().Lines())
        if (l.startsWith(QLatin1String("recv ")) && !l.contains(QLatin1String("MsgLogin")) &&
            !l.contains(QLatin1String("MsgKeepAlive")))
            sent << l.section(QStringLiteral(" payload"), 0, 0);
    EXPECT_EQ(sent, expected);

    EXPECT_TRUE(client.Running());
    EXPECT_EQ(h.Trace().filter(QStringLiteral("dispatched\t15")).size(), 11);
    EXPECT_TRUE(h.Trace().filter(QStringLiteral("msgbox")).isEmpty());
}

} // namespace
} // namespace jc::systemtest
