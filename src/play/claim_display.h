#pragma once
// The display of a claim announced by the server, for any seat.
#include <array>
#include <cstdint>

namespace jc {

// kind: the claim kind; seat: the claimer's seat bit; tiles: Value(1..3).
void ShowClaimAction(std::int16_t kind, std::uint8_t seat, const std::array<std::int16_t, 3>& tiles);

} // namespace jc
