#pragma once
// The display of a discard announced by the server.
#include <QString>
#include <cstdint>

namespace jc {

// Records the last discard, speaks the tile and, for the other seats, lays the
// discarded tile in the centre of the table. image is not used.
void ShowDiscard(std::uint8_t seat, std::int16_t tile, std::int16_t image);

// The voice file in which the player at screen position pos names the tile.
QString DiscardVoiceFile(int pos, int tile);

} // namespace jc
