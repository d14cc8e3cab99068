#pragma once
// The melds of the seats at screen positions 1..3 (left, top, right): chi,
// peng, exposed and concealed kongs taken out of the row of tile backs and
// laid face up in front of the seat; and the added and one-tile kongs of any
// seat laid on their peng.
#include <array>
#include <cstdint>

namespace jc {

class Image;

using ClaimTiles = std::array<std::int16_t, 3>;

// ---- What changes in the seat's slots and counters (no window needed) ----

// Chi or peng of the discard in LastDiscardImage by position pos (1..3): the
// first two concealed entries and the discard become the meld, the third
// concealed entry goes behind the last one.
void MoveChiPengSlots(int pos, std::int16_t kind, const ClaimTiles& tiles);
// Exposed (16) or concealed (32) kong by position pos (1..3): the first three
// concealed entries become the meld; a concealed kong's fourth tile is the
// last concealed one, which becomes LastDiscardImage.
void MoveKongSlots(int pos, std::int16_t kind);
// The tile t (0..2) of a meld by position pos that lies face down: the one on
// the side of the seat at DiscarderPos.
int TurnedMeldTile(int pos);
// The first peng of position pos holding tile (low byte), by the slot of its
// first tile; -1 when there is none.
int FindPengMeld(int pos, std::int16_t tile);

// ---- Drawing ----

// Puts img at meld slot s of position pos (1..3) at the sizes in TileW/TileH.
void PlaceMeldTile(int pos, int s, Image& img);

// Lays out the chi or peng just moved by MoveChiPengSlots.
void LayOtherChiPeng(int pos, const ClaimTiles& tiles);
// Lays out the kong just moved by MoveKongSlots, its fourth tile on top.
void LayOtherKong(int pos, std::int16_t kind, const ClaimTiles& tiles);
// Kind 64 by any position: the added kong, or a red-dragon or wild-tile kong
// set aside. For the own seat it hands over to the own meld display.
void ShowAddedKong(int pos, const ClaimTiles& tiles);

} // namespace jc
