// The hand-flow messages: deals, discards, claims, the hand start and the
// pao negotiation. Their displays come with the hand play.
#include "connection/dispatcher.h"

namespace jc {

void OnDeal(const MsgRec&) {}
void OnDiscard(const MsgRec&) {}
void OnHandStart(const MsgRec&) {}
void OnDraw(const MsgRec&) {}
void OnClaimOptions(const MsgRec&) {}
void OnClaim(const MsgRec&) {}
void OnRevealHand(const MsgRec&) {}
void OnPao(const MsgRec&) {}
void OnHandInfo(const MsgRec&) {}

} // namespace jc
