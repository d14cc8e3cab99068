#pragma once
// The spectator's displays of the watched table's deals, draws, discards and
// claims.
#include <array>
#include <cstdint>

namespace jc {

void SideAddTiles(std::uint8_t seat, int count, const std::array<std::int16_t, 4>& tiles);
void SideShowDiscard(std::uint8_t seat, std::int16_t tile, std::int16_t image);
void SideShowMeld(std::int16_t kind, std::uint8_t seat, const std::array<std::int16_t, 3>& tiles);
// The face-down discards of a hand joined in the middle.
void SideLayoutDiscards();

} // namespace jc
