#pragma once
// The player profile carried by MsgPlayerInfo, and how a profile shows at
// the table.
#include <QString>

#include "connection/message.h"
#include "connection/player_info.h"

namespace jc {

// Fills info from a 272-byte profile frame; VoiceKind and HandVisible keep
// their values.
void DecodePlayerProfile(PlayerInfo& info, const MsgFrame& frame);

// Empties what a departure or leaving the table clears; the account, badge,
// voice fields and user id stay.
void ClearPlayerRecord(PlayerInfo& info);

// The portrait 0..19 of a portrait code ("m1".."m10" 0..9, "w1".."w10"
// 10..19). Throws RuntimeError for a non-digit where a digit stands or a
// number outside 0..19.
int PortraitNumber(const QString& face);

// Shows Player(p) at screen position p: portrait, name, coin and title
// captions on the table, name and portrait on both boards.
void ShowPlayerProfile(int p);

// The voices of the four players at the table, drawn at random by sex
// without repeats: Mandarin, a voice code by sex, the voice kind by sex.
void AssignVoices();

// Coins and other whole amounts as the captions show them.
QString AmountText(double v);

} // namespace jc
