#pragma once
// The four walls of tile images, the wall cursors and the resets that put the
// table into a known state between hands.
#include <array>
#include <cstdint>

namespace jc {

void ClearActionState();
void ResetTable();
void ResetRound();
void ResetRoundFull();

// Sets TileW/TileH from design sizes (w, h per position) at the layout scale.
void SetTileSizes(const int (&design)[4][2]);
// The lying tiles of the walls and rivers.
void SetLyingTileSizes();

// A design value at the layout scale, rounded to the nearest whole number
// with halves to the even neighbour (sizes kept in 16-bit variables).
std::int16_t ScaledX(int v);
std::int16_t ScaledY(int v);

// The image of the first tile taken from the front of the wall: the first
// throw counts the walls from the dealer's position, both throws the stacks.
// Out-of-range dice give a value outside 0..135, which the caller checks.
int WallStart(int dealerPos, const std::array<std::int16_t, 4>& dice);

// Takes the next tile's image from the front or the back of the wall.
int TakeFromWallFront();
int TakeFromWallBack();

} // namespace jc
