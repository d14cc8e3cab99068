#pragma once
// The player record, one per screen position, decoded from a profile frame.
#include <QString>
#include <cstdint>

namespace jc {

struct PlayerInfo {
    QString Nickname;
    QString Face;
    std::uint8_t Sex = 0;
    QString Locality;
    double Points = 0;
    double Credit = 0;
    double Coins = 0;
    double Extra104 = 0;
    QString LevelTitle;
    double Extra128 = 0, Extra136 = 0, Extra144 = 0;
    std::int32_t Logins = 0;
    std::int32_t Disconnects = 0;
    std::int32_t Wins = 0;
    std::int32_t Losses = 0;
    QString Account;
    QString Badge;
    QString VoiceSet;
    QString VoiceSub;
    std::uint8_t VoiceKind = 0;
    std::int16_t HandVisible = 0;
    double UserId = 0;
};

} // namespace jc
