/*
 * Builds player frames byte by byte, decodes them into a PlayerInfo and compares the fields, then
 * checks the portrait numbers and the text form of amounts. Fields sit at fixed offsets with fixed
 * widths, and text is stored in a double-byte code page, so room is counted in bytes and not in
 * characters. DecodePlayerProfile writes into an existing PlayerInfo, which is why some tests fill
 * it beforehand and look at what is replaced and what stays.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "connection/profile.h"
#include "connection/server_frames.h"
#include "platform/code_page.h"
#include "platform/runtime_error.h"

namespace jc {
namespace {

using test::PutBytes;
using test::PutNumber;
using test::PutText;

MsgFrame fullProfile()
{
    test::ProfileFields p;
    p.nickname = QStringLiteral("张三abc");
    p.face = QStringLiteral("w7");
    p.sex = 0;
    p.locality = QStringLiteral("江苏");
    p.points = 10000;
    p.credit = ~0ULL;
    p.coins = 123456;
    p.levelTitle = QStringLiteral("麻将大师");
    p.account = QStringLiteral("zhangsan");
    p.badge = QStringLiteral("金牌会员");
    p.ready = true;
    p.voiceSet = QStringLiteral("27");
    p.voiceSub = QStringLiteral("20");
    p.userId = 123456789012ULL;
    MsgFrame f = test::ProfileFrame(0, p);
    PutNumber(f, 104, 7, 8);
    PutNumber(f, 128, 1ULL << 40, 8);
    PutNumber(f, 136, 9, 8);
    // The value 0x0102 has two different bytes, so it decodes to 258 only if the byte order is
    // right.
    PutNumber(f, 144, 0x0102, 8);
    PutNumber(f, 152, 5, 4);
    PutNumber(f, 156, 1, 4);
    PutNumber(f, 160, 300, 4);
    // As a signed 32-bit number this bit pattern is -2147483647.
    PutNumber(f, 164, 0x80000001u, 4);
    return f;
}

TEST(PlayerProfile, EveryFieldOfAFullFrame)
{
    PlayerInfo info;
    // Both members get values beforehand so that the checks at the end can tell whether the
    // decoder touched them.
    info.VoiceKind = 3;
    info.HandVisible = -1;
    DecodePlayerProfile(info, fullProfile());

    EXPECT_EQ(info.Nickname, QStringLiteral("张三abc"));
    EXPECT_EQ(info.Face, QStringLiteral("w7"));
    EXPECT_EQ(info.Sex, 0);
    EXPECT_EQ(info.Locality, QStringLiteral("江苏"));
    EXPECT_EQ(info.Points, 10000.0);
    EXPECT_EQ(info.Credit, std::ldexp(1.0, 64));  // 2^64 - 1 rounds to 2^64, no sign
    EXPECT_EQ(info.Coins, 123456.0);
    EXPECT_EQ(info.Extra104, 7.0);
    EXPECT_EQ(info.LevelTitle, QStringLiteral("麻将大师"));
    EXPECT_EQ(info.Extra128, std::ldexp(1.0, 40));
    EXPECT_EQ(info.Extra136, 9.0);
    EXPECT_EQ(info.Extra144, 258.0);
    EXPECT_EQ(info.Logins, 5);
    EXPECT_EQ(info.Disconnects, 1);
    EXPECT_EQ(info.Wins, 300);
    // A counter beyond the signed range keeps its bit pattern.
    EXPECT_EQ(info.Losses, static_cast<std::int32_t>(0x80000001u));
    EXPECT_EQ(info.Account, QStringLiteral("zhangsan"));
    EXPECT_EQ(info.Badge, QStringLiteral("金牌会员"));
    EXPECT_EQ(info.VoiceSet, QStringLiteral("27"));
    EXPECT_EQ(info.VoiceSub, QStringLiteral("20"));
    EXPECT_EQ(info.UserId, 123456789012.0);
    // Not the decoder's to write.
    EXPECT_EQ(info.VoiceKind, 3);
    EXPECT_EQ(info.HandVisible, -1);
}

TEST(PlayerProfile, AnEmptyFrameOverwritesEveryDecodedField)
{
    PlayerInfo info;
    // A full frame goes in first: a field the second decoding skipped would still show its old
    // value.
    DecodePlayerProfile(info, fullProfile());
    info.VoiceKind = 2;
    MsgFrame empty{};
    empty[3] = MsgPlayerInfo;
    DecodePlayerProfile(info, empty);
    EXPECT_EQ(info.Face, QStringLiteral("m1"));
    EXPECT_TRUE(info.Nickname.isEmpty());
    EXPECT_TRUE(info.Locality.isEmpty());
    EXPECT_TRUE(info.LevelTitle.isEmpty());
    EXPECT_TRUE(info.Account.isEmpty());
    EXPECT_TRUE(info.Badge.isEmpty());
    EXPECT_TRUE(info.VoiceSet.isEmpty());
    EXPECT_EQ(info.Points + info.Credit + info.Coins + info.UserId, 0.0);
    EXPECT_EQ(info.Logins + info.Wins + info.Losses + info.Disconnects, 0);
    EXPECT_EQ(info.VoiceKind, 2);
}

TEST(PlayerProfile, NicknameFillsItsThirtyTwoBytes)
{
    MsgFrame f{};
    // The 32 letters take bytes 16 to 47 without a closing zero, and the portrait code follows at
    // once at byte 48, so only the width can end the name.
    PutText(f, 16, QString(32, QLatin1Char('a')));
    PutText(f, 48, QStringLiteral("m2"));
    PlayerInfo info;
    DecodePlayerProfile(info, f);
    EXPECT_EQ(info.Nickname, QString(32, QLatin1Char('a')));
    EXPECT_EQ(info.Face, QStringLiteral("m2"));

    // A double-byte character in bytes 46, 47 is whole.
    PutText(f, 16, QString(30, QLatin1Char('b')) + QStringLiteral("张"));
    DecodePlayerProfile(info, f);
    EXPECT_EQ(info.Nickname, QString(30, QLatin1Char('b')) + QStringLiteral("张"));

    // A lead byte at byte 47 is taken alone; the portrait code is not its trail.
    PutText(f, 16, QString(31, QLatin1Char('c')));
    // 0xD5 begins a double-byte character whose second byte would be the m at byte 48, outside the
    // field.
    f[47] = 0xD5;
    DecodePlayerProfile(info, f);
    EXPECT_EQ(info.Nickname, QString(31, QLatin1Char('c')) + SingleByteChar(0xD5));
    EXPECT_EQ(info.Face, QStringLiteral("m2"));
}

TEST(PlayerProfile, PairedTextStopsAtAZeroLeadByte)
{
    MsgFrame f{};
    PutText(f, 72, QStringLiteral("江苏"));
    PlayerInfo info;
    DecodePlayerProfile(info, f);
    EXPECT_EQ(info.Locality, QStringLiteral("江苏"));

    // Four characters fill the field; the level title after it is not read.
    PutText(f, 72, QStringLiteral("江苏南京"));
    PutText(f, 80, QStringLiteral("x"));
    DecodePlayerProfile(info, f);
    EXPECT_EQ(info.Locality, QStringLiteral("江苏南京"));

    // Only the first byte is cleared; the rest of the old text is still there but is no longer
    // reached.
    f[72] = 0;
    DecodePlayerProfile(info, f);
    EXPECT_TRUE(info.Locality.isEmpty());
}

TEST(PortraitCode, NumbersOfTheCodes)
{
    // An m code gives its number less one, a w code nine more than its number: w9 is 18. The
    // fallback keeps the letter, so w20 gives 10 and not 0.
    const struct {
        const char* code;
        int n;
    } cases[] = {
        {"m1", 0}, {"m10", 9}, {"w1", 10}, {"w10", 19}, {"m5", 4}, {"w9", 18},
        {"m11", 0},   // ten and above fall back to the first
        {"w20", 10},
        {"m", 0}, {"", 0}, {"m100", 0},  // other lengths: the first portrait
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortraitNumber(QString::fromLatin1(c.code)), c.n) << c.code;
    // These have an accepted length but no usable number, so they throw instead of falling back.
    for (const char* bad : {"m0", "mx", "m1x", "mx1", "w-1"})
        EXPECT_THROW(PortraitNumber(QString::fromLatin1(bad)), RuntimeError) << bad;
}

TEST(AmountText, WholeNumbersWithoutExponent)
{
    EXPECT_EQ(AmountText(0), QStringLiteral("0"));
    // A default six-digit format would turn this into 1e+06.
    EXPECT_EQ(AmountText(1000000), QStringLiteral("1000000"));
    EXPECT_EQ(AmountText(123456789012.0), QStringLiteral("123456789012"));
    EXPECT_EQ(AmountText(2.5), QStringLiteral("2.5"));
}

} // namespace
} // namespace jc
