#pragma once

namespace jc {

// The computer player's time-out action, used while AutoPlay is set.
void TimeoutActAi();

} // namespace jc
