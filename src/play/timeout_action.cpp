#include "play/timeout_action.h"

namespace jc {

// The hand play fills this in; until then a time-out does nothing.
void TimeoutActDefault() {}

void ClearClaimButtons() {}

} // namespace jc
