#include "platform/window_state.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <map>

namespace jc {

void MinimiseHold::Reported(bool minimised, bool viewMinimised, bool exposed)
{
    if (minimised || !viewMinimised) {
        held_ = false;
        return;
    }
    // A restore of a minimised window: true once the window has left the
    // screen and is back on it; before that, a passing state.
    if (exposed && hidden_) {
        held_ = false;
        hidden_ = false;
    } else {
        held_ = true;
    }
}

bool MinimiseHold::Exposed(bool exposed, bool viewMinimised)
{
    if (!exposed) {
        if (viewMinimised)
            hidden_ = true;
        return false;
    }
    if (held_ && hidden_) {
        held_ = false;
        hidden_ = false;
        return true;
    }
    if (!viewMinimised)
        hidden_ = false;
    return false;
}

namespace {

class WindowStateWatch;

std::map<const QWidget*, WindowStateWatch*>& watches()
{
    // Never destroyed: a main window that outlives static destruction still
    // takes its watch off the list.
    static auto* all = new std::map<const QWidget*, WindowStateWatch*>;
    return *all;
}

// Window-system events reach the native window (QWindow) before the widget
// hears of them, so the hold is decided before any handler of the widget
// reads it. The program's own state changes do not pass the native window.
class WindowStateWatch : public QObject {
public:
    explicit WindowStateWatch(QWidget* widget) : QObject(widget), widget_(widget)
    {
        watches()[widget] = this;
        widget->installEventFilter(this);
        attach();
    }
    ~WindowStateWatch() override { watches().erase(widget_); }

    MinimiseHold hold;

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == widget_) {
            // The native window is made (or made again) with the widget's.
            if (e->type() == QEvent::WinIdChange || e->type() == QEvent::Show)
                attach();
            return false;
        }
        if (watched != native_ || !native_)
            return false;
        const bool view = WindowMinimized(widget_);
        if (e->type() == QEvent::WindowStateChange) {
            hold.Reported(native_->windowStates() & Qt::WindowMinimized, view, native_->isExposed());
        } else if (e->type() == QEvent::Expose && hold.Exposed(native_->isExposed(), view)) {
            QWindowStateChangeEvent changed(widget_->windowState() | Qt::WindowMinimized);
            QCoreApplication::sendEvent(widget_, &changed);
        }
        return false;
    }

private:
    void attach()
    {
        QWindow* native = widget_->windowHandle();
        if (native == native_)
            return;
        if (native_)
            native_->removeEventFilter(this);
        native_ = native;
        if (native_)
            native_->installEventFilter(this);
    }

    QWidget* widget_;
    QPointer<QWindow> native_;
};

WindowStateWatch* watchOf(const QWidget* window)
{
    auto it = watches().find(window);
    return it == watches().end() ? nullptr : it->second;
}

} // namespace

void WatchWindowState(QWidget* window)
{
    if (window && !watchOf(window))
        new WindowStateWatch(window);
}

bool WindowMinimized(const QWidget* window)
{
    if (!window)
        return false;
    if (window->windowState() & Qt::WindowMinimized)
        return true;
    const WindowStateWatch* watch = watchOf(window);
    return watch && watch->hold.Held();
}

} // namespace jc
