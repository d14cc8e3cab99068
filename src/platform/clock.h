#pragma once
// The one clock behind every pause of the client: blocking sleeps, waits that
// let events run, and the "wait until ..." loops. Tests install a fake so that
// nothing sleeps for real.
#include <functional>

namespace jc {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since an arbitrary start.
    virtual double Now() = 0;
    // Puts what has been drawn on the screen before a blocking sleep
    // (PaintBeforePause).
    virtual void ShowDrawn();
    // Blocks the thread; no events run meanwhile.
    virtual void Sleep(double seconds) = 0;
    // Lets pending events run once, waiting at most a few milliseconds for one.
    virtual void PumpEvents() = 0;
};

Clock& TheClock();
// Installs another clock (nullptr restores the real one). Not owned.
void SetClock(Clock* clock);

// Shows what has been drawn, then blocks for the given seconds, so that the
// player sees it throughout the pause.
void SleepFor(double seconds);
// Returns once more than the given seconds have passed, letting events run.
void WaitFor(double seconds);
// Lets events run until done() holds.
void WaitUntil(const std::function<bool()>& done);

// A clock for tests: time moves only when the code sleeps or pumps events.
class FakeClock : public Clock {
public:
    double Now() override { return now; }
    void ShowDrawn() override
    {
        Clock::ShowDrawn();
        ++shown;
    }
    void Sleep(double seconds) override
    {
        if (onSleep)
            onSleep(seconds);
        now += seconds;
        slept += seconds;
    }
    void PumpEvents() override
    {
        now += step;
        ++pumps;
        if (onPump)
            onPump();
    }

    double now = 1000.0;
    double step = 0.01;   // seconds that one event pump takes
    double slept = 0.0;   // total blocking sleep
    int pumps = 0;
    int shown = 0;        // times the windows were put on the screen
    std::function<void()> onPump;  // what "other events" do during a wait
    std::function<void(double)> onSleep;  // sees the table as a pause begins
};

} // namespace jc
