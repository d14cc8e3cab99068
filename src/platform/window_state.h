#pragma once
// Whether a top-level window is minimised, as the program should take it.
// A window manager carries a minimise or a restore out in several steps, and
// the window system passes on the states it meets on the way: while it
// iconifies a window it can report a state without the minimise (a step of
// its own, or one of an earlier change arriving late). A window that was
// minimised counts as restored only once it is on the screen again.
class QWidget;

namespace jc {

// The decision, apart from any window. `viewMinimised` is what the program
// took the window for until this report: minimised, or a restore held back.
class MinimiseHold {
public:
    // The window system reported the window's state.
    void Reported(bool minimised, bool viewMinimised, bool exposed);
    // The window went off the screen (exposed false) or came back on it.
    // True when that completes a restore held back, which the program is
    // then told of.
    bool Exposed(bool exposed, bool viewMinimised);
    // A restore was reported that the screen has not shown yet.
    bool Held() const { return held_; }

private:
    bool held_ = false;
    // Off the screen since the window was minimised.
    bool hidden_ = false;
};

// Starts watching a top-level window, before it is first shown. When a held
// restore completes, the window gets a window-state change event.
void WatchWindowState(QWidget* window);

// Whether the window is minimised now: as the window system last reported it
// (a window the user or a window manager restored counts as restored, whatever
// the program asked for before), with a restore held back until the window
// is on the screen again.
bool WindowMinimized(const QWidget* window);

} // namespace jc
