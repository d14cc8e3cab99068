#include "play/deal.h"

namespace jc {

void DealTiles(std::uint8_t, int, const std::array<std::int16_t, 4>&) {}

} // namespace jc
