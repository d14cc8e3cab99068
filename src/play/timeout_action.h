#pragma once

namespace jc {

// The own reply time-out: hide the claim buttons, pass, and discard the last
// tile when the hand must discard.
void TimeoutActDefault();

// The own hand slot the time-out discards: the last concealed one when the
// hand holds 3n + 2 tiles, else -1.
int TimeoutDiscardSlot();

} // namespace jc
