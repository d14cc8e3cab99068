/*
 * Pauses go through one replaceable clock: SleepFor, WaitFor and WaitUntil ask TheClock for it
 * once at their start and keep it for the whole call. SleepFor paints and then blocks the thread,
 * while the other two pump events between checks, so handlers can run inside them.
 */
#include "platform/clock.h"

#include "platform/diagnostics.h"
#include "platform/paint_before_pause.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <cmath>

namespace jc {

namespace {

class RealClock : public Clock {
public:
    RealClock() { timer.start(); }
    double Now() override { return timer.nsecsElapsed() / 1e9; }
    void Sleep(double seconds) override
    {
        // Rounds to whole milliseconds: 0.0004 s becomes 0 and returns at once, as does a negative
        // time.
        const long ms = std::lround(seconds * 1000.0);
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }
    void PumpEvents() override
    {
        // Run what is pending, then wait briefly for more so that a wait loop
        // does not spin a core.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QEventLoop loop;
        // Ends the loop after 2 ms; events that arrive meanwhile are handled inside exec().
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    QElapsedTimer timer;
};

Clock* installed = nullptr;

} // namespace

void Clock::ShowDrawn() { PaintBeforePause(); }

Clock& TheClock()
{
    static RealClock real;
    return installed ? *installed : real;
}

void SetClock(Clock* clock) { installed = clock; }

void SleepFor(double seconds)
{
    Clock& clock = TheClock();
    clock.ShowDrawn();
    Diagnose(QStringLiteral("pause"), QStringLiteral("%1 s").arg(seconds));
    clock.Sleep(seconds);
    Diagnose(QStringLiteral("pause"), QStringLiteral("over"));
}

void WaitFor(double seconds)
{
    Clock& clock = TheClock();
    const double start = clock.Now();
    // Reaching the exact time is not enough: with FakeClock, WaitFor(0) still pumps once, since 0
    // <= 0 holds.
    while (clock.Now() - start <= seconds)
        clock.PumpEvents();
}

void WaitUntil(const std::function<bool()>& done)
{
    Clock& clock = TheClock();
    while (!done())
        clock.PumpEvents();
}

} // namespace jc
