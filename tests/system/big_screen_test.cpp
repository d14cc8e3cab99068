// A whole hand on a 1920x1080 screen: the client draws its 800x600 table in
// the top-left corner, and nothing of the hand, its ceremonies or its pop-ups
// may stand in the black beside or below it, with no window manager and
// under openbox.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <map>
#include <memory>
#include <set>

#include "client_harness.h"

namespace jc::systemtest {
namespace {

constexpr QSize kScreen(1920, 1080);
constexpr QSize kTable(800, 600);

// What is drawn right of or below the table, where all must stay black: the
// rectangle round the pixels that are not (empty when there are none).
QRect OffTheTable(const QImage& shot)
{
    QRect drawn;
    for (int y = 0; y < shot.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
        for (int x = y < kTable.height() ? kTable.width() : 0; x < shot.width(); ++x)
            if ((line[x] & 0xFFFFFF) != 0)
                drawn |= QRect(x, y, 1, 1);
    }
    return drawn;
}

// How many of the seat-wind draw's four standing backs lie side by side in
// the middle of the 800x600 table, at its 28 x 39 lying size.
int SeatWindBacksShown(const QImage& shot)
{
    if (shot.isNull())
        return 0;
    const QImage back(QStringLiteral(JICHUAN_SOURCE_DIR "/resources/gif/208.gif"));
    int shown = 0;
    for (int i = 0; i < 4; ++i)
        shown += Shown(shot, back, QRect(344 + 28 * i, 261, 28, 39), true) > 0.9;
    return shown;
}

// whole-hand.scn at 3 seconds a turn: its two time-outs come sooner.
QString ShortTurnWholeHand()
{
    const QString seatingLine = QStringLiteral("include \"" JICHUAN_SOURCE_DIR "/tools/scenarios/seating.scn\"");
    QString seating = SeatingScenario();
    QString hand = ScenarioText(QStringLiteral("whole-hand.scn"));
    if (!seating.contains(QLatin1String("send MsgLogin v1=8 v3=1")) || !hand.contains(seatingLine))
        return QString();
    seating.replace(QLatin1String("send MsgLogin v1=8 v3=1"), QLatin1String("send MsgLogin v1=3 v3=1"));
    return hand.replace(seatingLine, seating);
}

class BigScreen : public ::testing::TestWithParam<WindowManager> {};

TEST_P(BigScreen, AWholeHandDrawsNothingBesideTheTable)
{
    ClientHarness h;
    ASSERT_TRUE(h.UseScreen(kScreen)) << "Xvfb did not start";
    std::unique_ptr<Peer> wm;
    ManageWindowsFor(GetParam(), h, wm);
    if (IsSkipped() || HasFatalFailure())
        return;
    h.StartLobby();
    const QString scenario = ShortTurnWholeHand();
    ASSERT_FALSE(scenario.isEmpty()) << "whole-hand.scn or seating.scn changed";
    ASSERT_GT(h.StartServer(scenario), 0);
    h.StartClient(h.DirectLine());

    // The shots by moment (the message the client dispatched last, or the
    // pause it is in), and for each moment the first shot with anything
    // drawn beside the table.
    std::map<QString, int> shots;
    std::set<QString> faulted;
    QStringList faults;
    const auto look = [&](const QString& moment) {
        const QImage shot = h.GrabScreen();
        ++shots[moment];
        if (shot.size() != kScreen) {
            faults << moment + QStringLiteral(": no screenshot");
            return shot;
        }
        // BIG_SCREEN_SHOTS=folder keeps the last shot of every moment there.
        if (const QString keep = qEnvironmentVariable("BIG_SCREEN_SHOTS"); !keep.isEmpty() && QDir().mkpath(keep))
            shot.save(QDir(keep).filePath(QString(moment).replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")),
                                                                  QStringLiteral("-")) +
                                          QStringLiteral(".png")));
        const QRect drawn = OffTheTable(shot);
        if (drawn.isEmpty() || !faulted.insert(moment).second)
            return shot;
        const QString file = QDir::temp().filePath(QStringLiteral("big-screen-%1.png").arg(faults.size()));
        shot.save(file);
        faults << QStringLiteral("%1: drawn at (%2, %3) %4 x %5, see %6")
                      .arg(moment)
                      .arg(drawn.x())
                      .arg(drawn.y())
                      .arg(drawn.width())
                      .arg(drawn.height())
                      .arg(file);
        return shot;
    };
    const auto pauseLines = [](const QStringList& trace) {
        return trace.filter(QRegularExpression(QStringLiteral("^pause\t")));
    };

    QElapsedTimer sinceBoard;
    int pausesSeen = 0;
    int backsOnTable = -1;
    const auto done = [&] {
        const QStringList trace = h.Trace();
        if (Dispatched(trace, 3) == 0)
            return false;  // not seated yet: the lobby's window may still be mapped
        const QStringList pauses = pauseLines(trace);
        if (pauses.size() % 2 == 1 && pauses.size() / 2 + 1 > pausesSeen) {
            // A blocking pause has begun: look at it with the client held still in it.
            Stopped still(h.Client().Pid());
            pausesSeen = static_cast<int>(pauses.size()) / 2 + 1;
            if (pauseLines(h.Trace()).size() != pauses.size())
                return false;  // over before the client stopped
            const QImage shot = look(QStringLiteral("pause %1 (%2)").arg(pausesSeen).arg(pauses.last()));
            if (pausesSeen == 1)
                backsOnTable = SeatWindBacksShown(shot);
            return false;
        }
        const QStringList dispatched = trace.filter(QRegularExpression(QStringLiteral("^dispatched\t")));
        look(QStringLiteral("after ") + dispatched.last());
        // The board opens with the sixteenth result item; it stays up for its
        // 15 s countdown, of which a second is seen.
        if (Dispatched(trace, 17) == 16 && !sinceBoard.isValid())
            sinceBoard.start();
        return sinceBoard.isValid() && sinceBoard.elapsed() > 1000;
    };
    ASSERT_TRUE(WaitUntil(done, 90000)) << h.Trace().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(h.Server().HasLine(QStringLiteral("fail")))
        << h.Server().Lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();

    // Every moment of the hand was looked at: the seat-wind draw, the two
    // throws, the deal and the chi's bubble in their pauses (the first of
    // them checked above), the pao dialog, the deal, the claim offers and
    // their time-outs with bob's discard in the centre, the reveal with
    // alice's, and the board. (A message followed at the next tick, such as
    // a discard or a claim, may pass between two shots.)
    QStringList seen;
    for (const auto& [moment, n] : shots)
        seen << QStringLiteral("%1 x%2").arg(moment).arg(n);
    EXPECT_GE(pausesSeen, 6) << seen.join(QLatin1Char('\n')).toStdString();
    for (int code : {26, 1, 6, 15, 17})
        EXPECT_TRUE(shots.count(QStringLiteral("after dispatched\t%1").arg(code)) > 0)
            << code << "\n" << seen.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(, BigScreen, ::testing::Values(WindowManager::None, WindowManager::Openbox),
                         [](const ::testing::TestParamInfo<WindowManager>& info) { return WindowManagerName(info.param); });

} // namespace
} // namespace jc::systemtest
