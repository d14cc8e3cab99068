#pragma once
// The display of a discard announced by the server.
#include <cstdint>

namespace jc {

// Records the last discard, speaks the tile and, for the other seats, lays the
// discarded tile in the centre of the table.
void ShowDiscard(std::uint8_t seat, std::int16_t tile, std::int16_t image);

} // namespace jc
