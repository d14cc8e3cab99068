/*
 * Passes the ticks of a QTimer on to onTimer while the enabled flag is set, and lists the live
 * timers so that tests can drive them by a replaced clock. Both clocks share the interval and the
 * flag, and setting either one restarts both counts.
 */
#include "platform/timer.h"

#include <algorithm>
#include <vector>

namespace jc {

namespace {
// Never destroyed: timers of static forms outlive any static list.
std::vector<Timer*>& liveTimers()
{
    static auto* const timers = new std::vector<Timer*>;
    return *timers;
}
} // namespace

Timer::Timer()
{
    liveTimers().push_back(this);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (enabled_ && onTimer)
            onTimer();
    });
}

Timer::~Timer()
{
    std::vector<Timer*>& timers = liveTimers();
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
}

void Timer::SetInterval(int ms)
{
    interval_ = ms;
    fakeElapsed_ = 0;
    timer_.setInterval(ms);
    if (enabled_ && ms > 0)
        timer_.start();
    else
        timer_.stop();
}

void Timer::SetEnabled(bool on)
{
    enabled_ = on;
    fakeElapsed_ = 0;
    if (on && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void Timer::AdvanceAllForTest(int ms)
{
    // A handler may make or destroy timers: walk a copy, skip the gone.
    const std::vector<Timer*> timers = liveTimers();
    for (Timer* t : timers) {
        const std::vector<Timer*>& live = liveTimers();
        if (std::find(live.begin(), live.end(), t) == live.end())
            continue;
        if (!t->enabled_ || t->interval_ <= 0)
            continue;
        t->fakeElapsed_ += ms;
        if (t->fakeElapsed_ < t->interval_)
            continue;
        // Cleared before the handler, which may destroy t. The excess is dropped: at interval
        // 1000, steps of 400 fire on the third, and counting resumes from 0, not 200.
        t->fakeElapsed_ = 0;
        if (t->onTimer)
            t->onTimer();
    }
}

} // namespace jc
