#pragma once
// The spectator's displays of the watched table's deals, draws, discards and
// claims, and what they share: meld tile sizes, the checked access to images
// and tile faces, the watched hand's row.
#include <QString>
#include <array>
#include <cstdint>

#include "table/seat_state.h"

namespace jc {

class Image;

void SideAddTiles(std::uint8_t seat, int count, const std::array<std::int16_t, 4>& tiles);
void SideShowDiscard(std::uint8_t seat, std::int16_t tile, std::int16_t image);
void SideShowMeld(std::int16_t kind, std::uint8_t seat, const std::array<std::int16_t, 3>& tiles);
// The face-down discards of a hand joined in the middle.
void SideLayoutDiscards();

// What another seat's claim shows and says: the WordPics entry (-1 none) and
// the voice number (empty for none). A one-tile kong of the red dragon or of
// the wild tile is told apart from an added kong by t2.
struct ClaimAnnouncement {
    int word;
    QString voice;
};
ClaimAnnouncement SideAnnouncement(int kind, int t2);

// The lying size of meld tiles, in design pixels.
inline constexpr int MeldTileSize[4][2] = {{45, 56}, {45, 35}, {34, 40}, {45, 35}};

// The tile image of an index, or nullptr for -1 (a slot without a tile); any
// other index outside the 136 images is a run-time error.
Image* SideImage(int img);
// The face of a tile lying as seen from position p; a code outside the tile
// set is a run-time error.
int SideFacePicture(int p, int code);
// Puts the watched hand's image of slot s at its place in the standing row.
void SidePlaceWatched(int img, int s);

} // namespace jc
