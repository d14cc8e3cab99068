#include "platform/paint_before_pause.h"

#include "platform/x11_connection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace jc {

namespace {

bool viewable(xcb_connection_t* c, QWidget* window)
{
    const xcb_window_t id = static_cast<xcb_window_t>(window->internalWinId());
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr);
    const bool shown = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return shown;
}

bool onScreen(const QWidget* w) { return w->isVisible() && !w->isMinimized() && w->internalWinId(); }

// Windows shown since the last pause are those Qt has not yet seen exposed.
// Under a window manager their map request goes to it, so they may still be
// unmapped; asks the X server until they are all viewable or the time is up,
// reading no event meanwhile.
void waitForMaps(xcb_connection_t* c)
{
    std::vector<QWidget*> pending;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (onScreen(w) && !w->testAttribute(Qt::WA_Mapped))
            pending.push_back(w);
    QElapsedTimer waited;
    waited.start();
    while (!pending.empty()) {
        std::erase_if(pending, [c](QWidget* w) { return viewable(c, w); });
        if (pending.empty() || waited.elapsed() >= kMapWaitMs)
            return;
        QThread::msleep(2);
    }
}

} // namespace

void PaintBeforePause()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    xcb_connection_t* c = QtXcbConnection();
    if (c) {
        XRoundTrip(c);  // the maps of windows shown just now have reached the server
        waitForMaps(c);
    }
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!onScreen(w))
            continue;
        // Qt's repaint manager drops a top-level's update request while the
        // widget lacks WA_Mapped, which QWidgetWindow sets only when it
        // handles the window's expose event; a window the X server already
        // shows is marked so here, and its paint goes out without that event.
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

} // namespace jc
