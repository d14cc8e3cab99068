#pragma once
// The computer player's time-out action, used while AutoPlay is set: it takes
// every win, weighs kongs, pengs and chis, and discards the tile its
// evaluation picks.

namespace jc {

void TimeoutActAi();

} // namespace jc
