#include "play/settlement.h"

namespace jc {

void ShowRoundResult() {}
void ShowFinalScores() {}

} // namespace jc
