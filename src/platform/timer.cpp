#include "platform/timer.h"

namespace jc {

Timer::Timer()
{
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        if (enabled_ && onTimer)
            onTimer();
    });
}

void Timer::SetInterval(int ms)
{
    interval_ = ms;
    timer_.setInterval(ms);
    if (enabled_ && ms > 0)
        timer_.start();
    else
        timer_.stop();
}

void Timer::SetEnabled(bool on)
{
    enabled_ = on;
    if (on && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

} // namespace jc
