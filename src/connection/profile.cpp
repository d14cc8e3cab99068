/*
 * Turns the bytes of a profile frame into a player record and shows that record on the table and
 * on both boards. DecodePlayerProfile fills the record from fixed offsets, and ShowPlayerProfile
 * reads it back from Data.Player, turning the face code into a picture and the coins into text.
 * AssignVoices works on the same four records and replaces the decoded voice fields of players
 * whose sex is 0 or 1, so a profile decoded afterwards overwrites its choice.
 */
#include "connection/profile.h"

#include <QLocale>
#include <cmath>

#include "platform/code_page.h"
#include "platform/controls.h"
#include "platform/runtime_error.h"
#include "play/boards.h"
#include "shell/main_form.h"
#include "table/ceremonies.h"
#include "table/data.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

// Numbers travel little-endian and without sign.
double unsigned64(const MsgFrame& f, int start)
{
    // Starts at the highest byte and multiplies up: bytes 10 27 (hex) followed by six zeros give
    // 39 * 256 + 16 = 10000. A double is exact up to 2^53; larger values are rounded.
    double v = 0;
    for (int k = 7; k >= 0; --k)
        v = v * 256 + f[static_cast<size_t>(start + k)];
    return v;
}

// A counter of 2^31 or more keeps its bit pattern (it shows negative).
std::int32_t counter32(const MsgFrame& f, int start)
{
    // Built unsigned so that the arithmetic cannot overflow; four bytes of FF come out as -1.
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = v * 256 + f[static_cast<size_t>(start + k)];
    return static_cast<std::int32_t>(v);
}

QString singleByte(const MsgFrame& f, int start, int len) { return DecodeSingleByteText(f.data() + start, len); }
QString paired(const MsgFrame& f, int start, int len) { return DecodePairedText(f.data() + start, len); }

int digit(QChar c)
{
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        throw RuntimeError("portrait code: not a digit");
    return c.unicode() - '0';
}

} // namespace

// Overwrites each field apart from VoiceKind and HandVisible, so nothing else of a previous player
// survives. The last field read ends at byte 233.
void DecodePlayerProfile(PlayerInfo& info, const MsgFrame& frame)
{
    info.Account = singleByte(frame, 168, 16);
    // A lead byte in the field's last byte has no trail within the field.
    info.Nickname = DecodeMixedText(frame.data() + 16, 32, true);
    info.Face = singleByte(frame, 48, 16);
    // An empty code becomes "m1", which PortraitNumber maps to portrait 0.
    if (info.Face.isEmpty())
        info.Face = QStringLiteral("m1");
    info.Sex = frame[64];
    info.Locality = paired(frame, 72, 8);
    info.Points = unsigned64(frame, 80);
    info.Credit = unsigned64(frame, 88);
    info.Coins = unsigned64(frame, 96);
    info.Extra104 = unsigned64(frame, 104);
    info.Extra128 = unsigned64(frame, 128);
    info.Extra136 = unsigned64(frame, 136);
    info.Extra144 = unsigned64(frame, 144);
    info.LevelTitle = paired(frame, 112, 16);
    info.Logins = counter32(frame, 152);
    info.Disconnects = counter32(frame, 156);
    info.Wins = counter32(frame, 160);
    info.Losses = counter32(frame, 164);
    info.Badge = paired(frame, 184, 24);
    info.VoiceSet = singleByte(frame, 210, 8);
    info.VoiceSub = singleByte(frame, 218, 8);
    info.UserId = unsigned64(frame, 226);
}

// Face becomes empty here, which PortraitNumber accepts and answers with 0.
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

int PortraitNumber(const QString& face)
{
    int n = 0;
    // Codes of another length name no portrait: the first one stands in.
    if (face.size() == 2)
        n = digit(face.at(1)) - 1;
    else if (face.size() == 3)
        n = digit(face.at(1)) * 10 + digit(face.at(2)) - 1;
    else
        return 0;
    // Must come before the offset for 'w', or the upper half would be folded as well. "m12" gives
    // 11 and falls back to 0, while "w10" gives 9 and ends as 19.
    if (n >= 10)
        n = 0;
    // Any first character other than 'w' selects the lower half, 0 to 9.
    if (face.at(0) == QLatin1Char('w'))
        n += 10;
    // "m0" ends up here with -1.
    if (n < 0 || n > 19)
        throw RuntimeError("portrait code out of range");
    return n;
}

QString AmountText(double v)
{
    // Whole amounts below 2^53 are exact: all their digits, no exponent.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9007199254740992.0)
        return QString::number(static_cast<qint64>(v));
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

void ShowPlayerProfile(int p)
{
    CheckIndex(p, 0, 3, "screen position");
    const PlayerInfo& info = Data.Player[static_cast<size_t>(p)];
    // Worked out before any control is touched, so a bad code throws with the old display still
    // intact.
    const int n = PortraitNumber(info.Face);
    const QString& portrait = PortraitPics[static_cast<size_t>(n)];
    MainFormWindow& f = MainForm();
    LoadResourcePicture(f.Tou(p), portrait);
    f.Nid(p).SetCaption(QLatin1Char('[') + info.Badge + QStringLiteral("] ") + info.Nickname);
    f.Cash(p).SetCaption(AmountText(info.Coins) + QStringLiteral("金币"));
    f.Level(p).SetCaption(info.LevelTitle);
    ScoreForm& score = Score();
    score.ID(p).SetCaption(info.Nickname);
    LoadResourcePicture(score.Tou(p), portrait);
    HeroForm& hero = Hero();
    hero.ID(p).SetCaption(info.Nickname);
    LoadResourcePicture(hero.Tou(p), portrait);
}

// Each sex has its own list of slots, and a slot is given out once per call. The lists hold some
// codes more than once, so two players in different slots can still share a code: women in slots 0
// and 3 both get "10".
void AssignVoices()
{
    Data.MaleVoiceUsed.fill(0);
    Data.FemaleVoiceUsed.fill(0);
    SeedRandomFromClock();
    static const char* const femaleVoice[6] = {"10", "20", "30", "10", "20", "30"};
    static const char* const maleVoice[5] = {"10", "30", "10", "10", "30"};
    for (size_t i = 0; i < 4; ++i) {
        PlayerInfo& player = Data.Player[i];
        if (player.Sex == 0 || player.Sex == 1) {
            const bool woman = player.Sex == 0;
            const int choices = woman ? 6 : 5;
            std::int16_t* used = woman ? Data.FemaleVoiceUsed.data() : Data.MaleVoiceUsed.data();
            // The index stays within 0 to choices - 1 as long as RandomUnit returns less than 1.
            int r = static_cast<int>(choices * RandomUnit());
            // A taken slot is replaced by the first free one: if two women both draw 1, the first
            // gets "20" and the second moves to slot 0, "10". A free slot is always found, since
            // four players share at least five slots.
            if (used[r] != 0) {
                for (int k = 0; k < choices; ++k)
                    if (used[k] == 0) {
                        r = k;
                        break;
                    }
            }
            used[r] = -1;
            player.VoiceSub = QString::fromLatin1(woman ? femaleVoice[r] : maleVoice[r]);
            player.VoiceSet = QStringLiteral("00");
        }
        // Runs for the other sex values too; those players keep the VoiceSub and VoiceSet from
        // their profile.
        Data.VoiceSubCopy[i] = player.VoiceSub;
        player.VoiceKind = player.Sex != 0 ? 3 : 2;
    }
}

} // namespace jc
