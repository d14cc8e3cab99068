#pragma once
// Deals and draws: tiles taken from the wall into a seat's hand, and the
// previous discard moved from the centre into its river.
#include <array>
#include <cstdint>

namespace jc {

// The own-game display of MsgDeal (count 4, the four values) and MsgDraw
// (count 1, the tile in tiles[3]) for the seat bit seat.
void DealTiles(std::uint8_t seat, int count, const std::array<std::int16_t, 4>& tiles);

// The screen position of a seat bit that one of the four seats holds; a bit
// no seat holds is a run-time error.
int HeldSeatPosition(std::uint8_t seat);
// Throws RuntimeError for a code outside the 34 kinds of tile.
void CheckTileCode(int code);

// The lying size of each position's river tiles, in design pixels.
inline constexpr int RiverTileSize[4][2] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}};
// The standing size of each position's hand tiles during the deal.
inline constexpr int HandTileSize[4][2] = {{48, 78}, {35, 66}, {36, 50}, {35, 66}};

} // namespace jc
