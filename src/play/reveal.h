#pragma once
// The hands revealed at the end of a hand.
#include <array>
#include <cstdint>

namespace jc {

// Up to four revealed tiles of the seat bit seat; once every other seat is
// complete, all hands turn face up.
void RevealHand(std::uint8_t seat, const std::array<std::int16_t, 4>& tiles);

} // namespace jc
