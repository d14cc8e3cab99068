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

// Where a river tile was laid: the cursor before it moved on.
struct RiverPlace {
    std::int16_t x, y;
};
// Lays image img at position p's river cursor at the river size (left in
// TileW/TileH), stacks it, restacks position 3's river and moves the cursor
// on, 8 tiles to a row. Shared by the own game and the spectator.
RiverPlace LayInRiver(int p, int img);
// Appends img to position 3's river list and restacks its columns.
void RestackRightRiver(int img);
struct TilePlace {
    float left, top;
};
// Where hand slot s of position pos (1..3) stands at the sizes in TileW;
// apart sets a drawn tile aside from the row.
TilePlace StandingPlace(int pos, int s, bool apart);
// Lays a standing back of position pos (1..3) at hand slot s at the sizes in
// TileW/TileH; apart sets a drawn tile aside from the row.
void PlaceStandingBack(int image, int pos, int s, bool apart);

// The lying size of each position's river tiles, in design pixels.
inline constexpr int RiverTileSize[4][2] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}};
// The standing size of each position's hand tiles during the deal.
inline constexpr int HandTileSize[4][2] = {{48, 78}, {35, 66}, {36, 50}, {35, 66}};

} // namespace jc
