#include "play/discard_display.h"

namespace jc {

void ShowDiscard(std::uint8_t, std::int16_t, std::int16_t) {}

} // namespace jc
