/*
 * The four display calls here have empty bodies, so calling them changes neither state nor screen.
 */
#include "spectator/side_view.h"

namespace jc {

void SideAddTiles(std::uint8_t, int, const std::array<std::int16_t, 4>&) {}
void SideShowDiscard(std::uint8_t, std::int16_t, std::int16_t) {}
void SideShowMeld(std::int16_t, std::uint8_t, const std::array<std::int16_t, 3>&) {}
void SideLayoutDiscards() {}

} // namespace jc
