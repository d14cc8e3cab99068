#pragma once
// Deals and draws: tiles taken from the wall into a seat's hand.
#include <array>
#include <cstdint>

namespace jc {

// The own-game display of MsgDeal (count 4, the four values) and MsgDraw
// (count 1, the tile in tiles[3]) for the seat bit seat.
void DealTiles(std::uint8_t seat, int count, const std::array<std::int16_t, 4>& tiles);

} // namespace jc
