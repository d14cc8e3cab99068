#pragma once
// The display of a claim announced by the server, for any seat: the kong
// table, the replacement-tile cursor, the first-win marks, and the hand-over
// to the own or the other seats' meld displays.
#include <array>
#include <cstdint>

#include "connection/message.h"
#include "table/seat_state.h"

namespace jc {

class Image;

// kind: the claim kind; seat: the claimer's seat bit; tiles: Value(1..3).
void ShowClaimAction(std::int16_t kind, std::uint8_t seat, const std::array<std::int16_t, 3>& tiles);

// Enters a kong of kind 16, 32 or 64 by screen position pos into GangTable;
// other kinds leave it alone. A section already full is a run-time error:
// nothing is written past it.
void BookKong(int pos, std::int16_t kind, const std::array<std::int16_t, 3>& tiles);

// The first win of a hand: WinnerPos and the names on the settlement board
// coloured, the winner's red; false (nothing changed) after the first.
bool MarkFirstWin(int pos);

// Meld tile sizes of the four positions into TileW/TileH.
void SetMeldTileSizes();

// Slot s of screen position pos; either out of its table is a run-time error.
TileEntry& HandSlot(int pos, int s);
// The tile image of a slot entry; an entry without an image is a run-time error.
Image& SlotImage(const TileEntry& e);
// The face-up picture index of a tile code as seen at screen position pos.
int FacePicture(int pos, int tile);

} // namespace jc
