#include <QCoreApplication>
#include <gtest/gtest.h>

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
