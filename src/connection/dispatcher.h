#pragma once
// The one entry point for every received message: a short switch to one
// handler per code. Codes outside the catalogue are ignored.
#include "connection/message.h"

namespace jc {

void DispatchPacket(const MsgRec& msg);

// Seating and connection messages.
void OnSeatName(const MsgRec& msg);
void OnPlayerStatus(const MsgRec& msg);
void OnLoginReply(const MsgRec& msg);
void OnChat(const MsgRec& msg);
void OnPlayerInfo(const MsgRec& msg);
void OnPlayerLeft(const MsgRec& msg);
void OnServerNotice(const MsgRec& msg);
void OnPlayerReady(const MsgRec& msg);

// Hand-flow messages.
void OnDeal(const MsgRec& msg);
void OnDiscard(const MsgRec& msg);
void OnHandStart(const MsgRec& msg);
void OnDraw(const MsgRec& msg);
void OnClaimOptions(const MsgRec& msg);
void OnClaim(const MsgRec& msg);
void OnRevealHand(const MsgRec& msg);
void OnPao(const MsgRec& msg);
void OnHandInfo(const MsgRec& msg);

// Settlement messages.
void OnSettlement(const MsgRec& msg);
void OnResultItem(const MsgRec& msg);

// A spectator joining a hand in progress.
void OnSnapshot(const MsgRec& msg);

// The address of the operator's web site, shown in the welcome line.
extern const char* const OperatorSite;

} // namespace jc
