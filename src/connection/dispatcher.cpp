/*
 * Routes a received message by its code to a single handler and keeps no state of its own. The
 * whole switch runs inside WithErrorExit, so handlers can throw on bad data instead of returning a
 * status. A new message needs its case here and its handler declared in the header.
 */
#include "connection/dispatcher.h"

#include "connection/lobby.h"
#include "platform/diagnostics.h"
#include "platform/runtime_error.h"

namespace jc {

void DispatchPacket(const MsgRec& msg)
{
    WithErrorExit([&msg] {
        switch (msg.Code) {
        case MsgDeal: OnDeal(msg); break;
        case MsgDiscard: OnDiscard(msg); break;
        case MsgSeatName: OnSeatName(msg); break;
        case MsgHandStart: OnHandStart(msg); break;
        case MsgDraw: OnDraw(msg); break;
        case MsgClaimOptions: OnClaimOptions(msg); break;
        case MsgClaim: OnClaim(msg); break;
        case MsgSettlement: OnSettlement(msg); break;
        case MsgRevealHand: OnRevealHand(msg); break;
        case MsgPlayerStatus: OnPlayerStatus(msg); break;
        case MsgResultItem: OnResultItem(msg); break;
        case MsgLogin: OnLoginReply(msg); break;
        case MsgChat: OnChat(msg); break;
        case MsgPlayerInfo: OnPlayerInfo(msg); break;
        case MsgPlayerLeft: OnPlayerLeft(msg); break;
        case MsgServerNotice: OnServerNotice(msg); break;
        case MsgPlayerReady: OnPlayerReady(msg); break;
        case MsgPao: OnPao(msg); break;
        case MsgSnapshot: OnSnapshot(msg); break;
        case MsgHandInfo: OnHandInfo(msg); break;
        default: break;  // not a message of this client
        }
        // Logged after the handler returns, so a handler that throws leaves no such entry, while
        // an ignored code still does.
        Diagnose(QStringLiteral("dispatched"), QString::number(msg.Code));
    });
}

} // namespace jc
