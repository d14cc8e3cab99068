#include "play/claim_sends.h"

namespace jc {

void SendChi(std::int16_t, std::int16_t) {}
void SendPeng(std::int16_t) {}
void ShowChiChoices() {}
void ShowGangChoices() {}
void SendWin() {}

} // namespace jc
