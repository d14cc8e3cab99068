#include "play/reveal.h"

namespace jc {

void RevealHand(std::uint8_t, const std::array<std::int16_t, 4>&) {}

} // namespace jc
