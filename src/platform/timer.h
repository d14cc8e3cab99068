#pragma once
// A form timer: an interval in milliseconds and an enabled flag. A disabled
// timer never fires; enabling restarts the interval.
#include <QTimer>
#include <functional>

namespace jc {

class Timer {
public:
    Timer();
    ~Timer();
    int Interval() const { return interval_; }
    void SetInterval(int ms);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // True while the timer is counting towards its next tick.
    bool Active() const { return timer_.isActive(); }

    std::function<void()> onTimer;

    // Runs every live timer on a replaced clock (tests, the fuzz target):
    // each enabled timer whose interval is complete after ms more
    // milliseconds fires once, in the order the timers were made.
    static void AdvanceAllForTest(int ms);

private:
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = false;
    int fakeElapsed_ = 0;  // milliseconds counted by AdvanceAllForTest
};

} // namespace jc
