#pragma once
// The hands revealed at the end of a hand.
#include <array>
#include <cstdint>

namespace jc {

// Up to four revealed tiles of the seat bit seat; once every other seat is
// complete, all hands turn face up.
void RevealHand(std::uint8_t seat, const std::array<std::int16_t, 4>& tiles);

// The table side of a reveal, without drawing: the screen position the seat
// bit names, -1 when no seat of the table holds it.
int RevealPosition(std::uint8_t seat);
// Stores the tiles of position p (1..3), Value(3) first, while the seat has
// tiles left to reveal. True once no other seat has any left.
bool StoreRevealedTiles(int p, const std::array<std::int16_t, 4>& tiles);
// Tiles revealed so far for position p (1..3).
int RevealedCount(int p);

} // namespace jc
