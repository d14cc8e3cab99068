// The hold on a reported restore: what the program takes a window's
// minimised state for while a window manager iconifies it and brings it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window_state.h"

namespace jc {
namespace {

// A window as the program sees it: the widget takes each reported state, and
// the hold may keep a reported restore back.
struct Window {
    MinimiseHold hold;
    bool widgetMinimised = false;
    bool exposed = true;
    int toldRestored = 0;

    bool Minimised() const { return widgetMinimised || hold.Held(); }
    // One step: 'M' the program minimises, 'N' the program restores,
    // 'm' / 'n' the window system reports minimised / not minimised,
    // 'h' / 's' the window leaves / comes back on the screen.
    void Step(char step)
    {
        switch (step) {
        case 'M': widgetMinimised = true; break;
        case 'N': widgetMinimised = false; break;
        case 'm':
        case 'n':
            hold.Reported(step == 'm', Minimised(), exposed);
            widgetMinimised = step == 'm';
            break;
        case 'h':
        case 's':
            exposed = step == 's';
            if (hold.Exposed(exposed, Minimised()))
                ++toldRestored;
            break;
        }
    }
};

TEST(MinimiseHold, ARestoreCountsOnlyOnceTheWindowIsBackOnTheScreen)
{
    struct Case {
        const char* what;
        std::string steps;
        std::string minimised;  // after each step
        int toldRestored;
    } cases[] = {
        {"a passing state while the window manager iconifies", "Mnmhns", "111110", 1},
        // Reported back on the screen before it was ever off it: still passing.
        {"a late state of an earlier change, then the expose of a mapped window", "Mnsmhns", "1111110", 1},
        {"the window manager maps first and reports after", "Mmhsn", "11110", 0},
        {"the window system echoes the program's own minimise and restore", "MmNn", "1100", 0},
        {"no window manager: nothing answers, the program restores", "MN", "10", 0},
        {"twice in a row: the second minimise holds its passing state again", "MmhnsMnmhns", "11110111110", 2},
        {"a restore reported while the window never left the screen", "Mn", "11", 0},
    };
    for (const Case& c : cases) {
        Window w;
        std::string seen;
        for (char step : c.steps) {
            w.Step(step);
            seen += w.Minimised() ? '1' : '0';
        }
        EXPECT_EQ(seen, c.minimised) << c.what;
        EXPECT_EQ(w.toldRestored, c.toldRestored) << c.what;
    }
}

} // namespace
} // namespace jc
