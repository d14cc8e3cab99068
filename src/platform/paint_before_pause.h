#pragma once
// What a blocking pause puts on the screen before it blocks: every visible
// window of the client, painted, with the windows shown just before it
// mapped first.

namespace jc {

// The longest the pause waits for the window manager to map a window shown
// just before it; a window still unmapped then is painted once it is.
inline constexpr int kMapWaitMs = 300;

// Waits until every window shown since the last pause is mapped (at most
// kMapWaitMs), paints every visible window and returns once the display
// shows it. Runs no event loop: no input, timer, socket or lobby event is
// handled, only the windows' own painting.
void PaintBeforePause();

} // namespace jc
