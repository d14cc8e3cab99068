#include "autoplay/autoplay.h"

#include "play/timeout_action.h"

namespace jc {

// Nothing sets AutoPlay yet; act as the own time-out does.
void TimeoutActAi() { TimeoutActDefault(); }

} // namespace jc
