#pragma once

namespace jc {

// The own reply time-out: hide the claim buttons, pass, and discard the last
// tile when the hand must discard.
void TimeoutActDefault();

// The own hand slot the time-out discards: the last concealed one when the
// hand holds 3n + 2 tiles, else -1.
int TimeoutDiscardSlot();

// Every claim button disabled, hidden and given its plain picture; the kong
// and chi choice buttons disabled and hidden.
void ClearClaimButtons();

} // namespace jc
