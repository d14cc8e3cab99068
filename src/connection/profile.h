#pragma once
// The player profile carried by MsgPlayerInfo.
#include "connection/message.h"
#include "connection/player_info.h"

namespace jc {

// Fills info from a 272-byte profile frame; VoiceKind and HandVisible keep
// their values.
void DecodePlayerProfile(PlayerInfo& info, const MsgFrame& frame);

// Empties what a departure or leaving the table clears; the account, badge,
// voice fields and user id stay.
void ClearPlayerRecord(PlayerInfo& info);

} // namespace jc
