// The settlement totals and result items of a hand.
#include "connection/dispatcher.h"

namespace jc {

void OnSettlement(const MsgRec&) {}
void OnResultItem(const MsgRec&) {}

} // namespace jc
