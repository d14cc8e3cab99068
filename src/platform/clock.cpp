#include "platform/clock.h"

#include "platform/diagnostics.h"
#include "platform/x11_connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <cstdlib>
#include <xcb/xcb.h>

namespace jc {

namespace {

class RealClock : public Clock {
public:
    RealClock() { timer.start(); }
    double Now() override { return timer.nsecsElapsed() / 1e9; }
    void Sleep(double seconds) override
    {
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
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    QElapsedTimer timer;
};

Clock* installed = nullptr;

bool viewable(xcb_connection_t* c, QWidget* window)
{
    const xcb_window_t id = static_cast<xcb_window_t>(window->internalWinId());
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

} // namespace

void PaintWindowsNow()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    xcb_connection_t* c = QtXcbConnection();
    if (c)
        XRoundTrip(c);  // windows shown just now are mapped by the server
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->isMinimized() || !w->internalWinId())
            continue;
        // Qt paints a window only once it has seen its first expose event;
        // one shown just now is on the screen before that event is handled.
        if (!w->testAttribute(Qt::WA_Mapped) && c && viewable(c, w))
            w->setAttribute(Qt::WA_Mapped);
        // The window's own pending paint, delivered now: no other event goes
        // with it. (repaint() may be put off while a web page is composed in.)
        w->update();
        QCoreApplication::sendPostedEvents(w, QEvent::UpdateRequest);
    }
    if (c)
        XRoundTrip(c);  // the server has drawn it
}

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
