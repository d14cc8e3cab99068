#include "play/claim_display.h"

namespace jc {

void ShowClaimAction(std::int16_t, std::uint8_t, const std::array<std::int16_t, 3>&) {}

} // namespace jc
