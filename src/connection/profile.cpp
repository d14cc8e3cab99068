#include "connection/profile.h"

namespace jc {

void DecodePlayerProfile(PlayerInfo&, const MsgFrame&) {}

void ClearPlayerRecord(PlayerInfo& info)
{
    info.Nickname.clear();
    info.Face.clear();
    info.Locality.clear();
    info.LevelTitle.clear();
    info.Sex = 0;
    info.Points = info.Credit = info.Coins = 0;
    info.Extra104 = info.Extra128 = info.Extra136 = info.Extra144 = 0;
    info.Logins = info.Disconnects = info.Wins = info.Losses = 0;
}

} // namespace jc
