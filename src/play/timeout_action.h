#pragma once

namespace jc {

// The own reply time-out: hide the claim buttons, pass, and discard the last
// tile when the hand must discard.
void TimeoutActDefault();

} // namespace jc
