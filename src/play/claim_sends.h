#pragma once
// The own claims: the chi and kong choices and the claim frames.
#include <cstdint>

namespace jc {

void SendChi(std::int16_t a, std::int16_t b);
void SendPeng(std::int16_t tile);
void ShowChiChoices();
void ShowGangChoices();
void SendWin();

} // namespace jc
