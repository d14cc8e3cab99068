#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

#include "platform/clock.h"
#include "platform/timer.h"

namespace jc {
namespace {

class FakeClockTest : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&clock); }
    void TearDown() override { SetClock(nullptr); }
    FakeClock clock;
};

TEST_F(FakeClockTest, SleepBlocksWithoutLettingEventsRun)
{
    int pumped = 0;
    clock.onPump = [&pumped] { ++pumped; };
    SleepFor(0.25);
    SleepFor(1.5);
    EXPECT_DOUBLE_EQ(clock.slept, 1.75);
    EXPECT_DOUBLE_EQ(clock.now, 1001.75);
    EXPECT_EQ(clock.pumps, 0);
    EXPECT_EQ(pumped, 0);
}

// Paints the value it was last given and counts the clicks it handles.
class Board : public QWidget {
public:
    int value = 0;
    int painted = -1;
    int clicks = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), QColor(value, 0, 0));
        painted = value;
    }
    void mousePressEvent(QMouseEvent*) override { ++clicks; }
};

TEST_F(FakeClockTest, SleepShowsWhatWasDrawnAndHandlesNoEvent)
{
    Board board;
    board.resize(64, 48);
    board.show();
    for (int i = 0; i < 1000 && !(board.windowHandle() && board.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents();
    ASSERT_EQ(board.painted, 0);

    // A frame that has arrived and waits to be read.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(socket.waitForConnected(5000));
    ASSERT_TRUE(server.waitForNewConnection(5000));
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    int reads = 0;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&reads] { ++reads; });
    peer->write(QByteArray(272, 'x'));
    ASSERT_TRUE(peer->waitForBytesWritten(5000));

    // A click, a due timer and a picture drawn but not yet painted.
    QCoreApplication::postEvent(&board, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    bool ticked = false;
    QTimer::singleShot(0, [&ticked] { ticked = true; });
    board.value = 200;
    board.update();

    struct Seen {
        int painted = -1, clicks = -1, reads = -1, shown = -1;
        bool ticked = true;
    } seen;
    clock.onSleep = [&](double) {
        seen = {board.painted, board.clicks, reads, clock.shown, ticked};
    };
    SleepFor(0.5);
    EXPECT_EQ(seen.painted, 200) << "the pause shows what was drawn before it";
    EXPECT_EQ(seen.shown, 1);
    EXPECT_EQ(seen.clicks, 0);
    EXPECT_FALSE(seen.ticked);
    EXPECT_EQ(seen.reads, 0);
    EXPECT_EQ(clock.pumps, 0);

    // They were all waiting: the event loop handles them afterwards.
    for (int i = 0; i < 1000 && !(board.clicks && ticked && reads); ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(board.clicks, 1);
    EXPECT_TRUE(ticked);
    EXPECT_EQ(reads, 1);
}

TEST_F(FakeClockTest, WaitReturnsOnceMoreThanItsTimeHasPassed)
{
    struct Case {
        double seconds, step;
        int pumps;
    } cases[] = {
        {0.0, 0.01, 1},   // even a zero wait lets events run once
        {0.05, 0.02, 3},  // 0.06 is the first time past 0.05
        {0.04, 0.02, 3},  // exactly 0.04 is not more than 0.04
        {1.0, 0.25, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        clock.now = 0.0;
        clock.pumps = 0;
        clock.step = c.step;
        double seenAtPump = -1;
        clock.onPump = [&] { seenAtPump = clock.now; };
        WaitFor(c.seconds);
        EXPECT_EQ(clock.pumps, c.pumps);
        EXPECT_GT(clock.now, c.seconds);
        EXPECT_DOUBLE_EQ(seenAtPump, clock.now);  // the last pump ran the events
        EXPECT_DOUBLE_EQ(clock.slept, 0.0);
    }
}

TEST_F(FakeClockTest, WaitUntilPumpsUntilTheConditionHolds)
{
    int events = 0;
    clock.onPump = [&events] { ++events; };
    WaitUntil([&events] { return events >= 4; });
    EXPECT_EQ(clock.pumps, 4);

    clock.pumps = 0;
    WaitUntil([] { return true; });  // already done: nothing runs
    EXPECT_EQ(clock.pumps, 0);
}

TEST(TimerTest, OnlyAnEnabledTimerWithAnIntervalRuns)
{
    Timer t;
    int ticks = 0;
    t.onTimer = [&ticks] { ++ticks; };
    EXPECT_FALSE(t.Enabled());
    EXPECT_FALSE(t.Active());

    t.SetInterval(50);
    EXPECT_FALSE(t.Active());  // an interval alone does not start it
    t.SetEnabled(true);
    EXPECT_TRUE(t.Active());
    EXPECT_EQ(t.Interval(), 50);

    t.SetInterval(0);  // interval 0: enabled but never ticks
    EXPECT_TRUE(t.Enabled());
    EXPECT_FALSE(t.Active());
    t.SetInterval(20);
    EXPECT_TRUE(t.Active());

    t.SetEnabled(false);
    EXPECT_FALSE(t.Active());
    t.SetInterval(30);
    EXPECT_FALSE(t.Active());
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, 0);

    // Enabled with no interval set yet, then given one.
    Timer u;
    u.SetEnabled(true);
    EXPECT_FALSE(u.Active());
    u.SetInterval(800);
    EXPECT_TRUE(u.Active());
}

} // namespace
} // namespace jc
