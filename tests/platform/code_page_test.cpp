#include <gtest/gtest.h>

#include <vector>

#include "platform/code_page.h"

namespace jc {
namespace {

using Bytes = std::vector<std::uint8_t>;

const QChar kBad(0xFFFD);

QString decodeMixed(const Bytes& field, int len, bool leadAloneAtEnd)
{
    return DecodeMixedText(field.data(), len, leadAloneAtEnd);
}

TEST(CodePage, CharactersBothWays)
{
    struct Case {
        char16_t ch;
        QByteArray bytes;
        bool single;
    } cases[] = {
        {u'A', "A", true},
        {u' ', " ", true},
        {u'中', "\xD6\xD0", false},
        {u'发', "\xB7\xA2", false},
        {u'东', "\xB6\xAB", false},
        {u'：', "\xA3\xBA", false},
        {u'€', "\x80", true},  // the code page's one single byte above 0x7F
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ch));
        EXPECT_EQ(CharBytes(QChar(c.ch)), c.bytes);
        EXPECT_EQ(IsSingleByte(QChar(c.ch)), c.single);
        const auto b0 = static_cast<std::uint8_t>(c.bytes[0]);
        if (c.single)
            EXPECT_EQ(SingleByteChar(b0), QChar(c.ch));
        else
            EXPECT_EQ(DoubleByteChar(b0, static_cast<std::uint8_t>(c.bytes[1])), QChar(c.ch));
    }

    // Characters the code page lacks go out as "?", which is one byte.
    for (char16_t lacking : {u'한', u'\xD83D', u'\x0080'}) {
        EXPECT_EQ(CharBytes(QChar(lacking)), QByteArray("?")) << static_cast<int>(lacking);
        EXPECT_TRUE(IsSingleByte(QChar(lacking)));
    }
    // Bytes that are no character decode to the replacement character.
    EXPECT_EQ(SingleByteChar(0xD6), kBad);  // a lead byte alone
    EXPECT_EQ(SingleByteChar(0xFF), kBad);
    EXPECT_EQ(DoubleByteChar(0x81, 0x20), kBad);
    EXPECT_EQ(DoubleByteChar(0x41, 0x42), kBad);  // two single-byte characters
}

TEST(CodePage, SingleByteTextEndsAtZeroOrFieldEnd)
{
    const Bytes name = {'b', 'o', 'b', 0, 'x', 'y'};
    EXPECT_EQ(DecodeSingleByteText(name.data(), 6), QStringLiteral("bob"));
    EXPECT_EQ(DecodeSingleByteText(name.data(), 2), QStringLiteral("bo"));
    EXPECT_EQ(DecodeSingleByteText(name.data() + 3, 3), QString());
    const Bytes full = {'m', '1', 0x80};
    EXPECT_EQ(DecodeSingleByteText(full.data(), 3), QStringLiteral("m1€"));
}

TEST(CodePage, MixedTextPairsBytesFromTheLeadByte)
{
    // "a中b发" then 0 and more bytes that are not read.
    const Bytes text = {'a', 0xD6, 0xD0, 'b', 0xB7, 0xA2, 0, 'z', 0xD6, 0xD0};
    EXPECT_EQ(decodeMixed(text, 10, false), QStringLiteral("a中b发"));
    // A 0 as a trail byte is part of its pair, not the end of the text.
    const Bytes zeroTrail = {'a', 0xD6, 0x00, 'b', 0};
    const QString s = decodeMixed(zeroTrail, 5, false);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s.at(0), QLatin1Char('a'));
    EXPECT_EQ(s.at(2), QLatin1Char('b'));
    // 32 single-byte characters with no 0 are read whole.
    const Bytes letters(32, 'k');
    EXPECT_EQ(decodeMixed(letters, 32, true), QString(32, QLatin1Char('k')));
}

TEST(CodePage, MixedTextLeadByteInTheLastByte)
{
    // The field is 4 bytes; the byte after it completes 中.
    const Bytes field = {'a', 'b', 'c', 0xD6, 0xD0};
    EXPECT_EQ(decodeMixed(field, 4, true), QStringLiteral("abc") + kBad);
    EXPECT_EQ(decodeMixed(field, 4, false), QStringLiteral("abc中"));
    // A lead byte earlier in the field always takes its trail.
    const Bytes early = {0xD6, 0xD0, 'x', 0};
    EXPECT_EQ(decodeMixed(early, 4, true), QStringLiteral("中x"));
}

TEST(CodePage, PairedTextReadsPairsUntilAZeroFirstByte)
{
    const Bytes two = {0xD6, 0xD0, 0xB7, 0xA2, 0, 0, 0, 0};
    EXPECT_EQ(DecodePairedText(two.data(), 8), QStringLiteral("中发"));
    EXPECT_EQ(DecodePairedText(two.data(), 2), QStringLiteral("中"));
    const Bytes empty = {0, 0xD6, 0xD0, 0};
    EXPECT_EQ(DecodePairedText(empty.data(), 4), QString());
    const Bytes full = {0xB6, 0xAB, 0xB7, 0xA2, 0xD6, 0xD0, 0xB6, 0xAB};
    EXPECT_EQ(DecodePairedText(full.data(), 8), QStringLiteral("东发中东"));
    // Only the first byte of a pair is tested for 0.
    const Bytes zeroSecond = {0xD6, 0xD0, 0x41, 0x00, 0xB7, 0xA2};
    const QString s = DecodePairedText(zeroSecond.data(), 6);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s.at(0), QChar(u'中'));
    EXPECT_EQ(s.at(2), QChar(u'发'));
}

TEST(CodePage, EncodeTextCutsAtMaxChars)
{
    struct Case {
        QString text;
        int maxChars;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("hi中"), 100, "hi\xD6\xD0"},
        {QStringLiteral("hi中"), 2, "hi"},
        {QStringLiteral("中发"), 1, "\xD6\xD0"},
        {QStringLiteral("a한b"), 100, "a?b"},
        {QString(), 100, ""},
        {QStringLiteral("abc"), 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EncodeText(c.text, c.maxChars), c.bytes) << c.text.toStdString() << " " << c.maxChars;

    const QByteArray hundred = EncodeText(QString(150, QChar(u'中')), 100);
    EXPECT_EQ(hundred.size(), 200);
    EXPECT_EQ(hundred.left(2), QByteArray("\xD6\xD0"));
    EXPECT_EQ(hundred.right(2), QByteArray("\xD6\xD0"));
    EXPECT_EQ(EncodeText(QString(150, QLatin1Char('x')), 100), QByteArray(100, 'x'));
}

} // namespace
} // namespace jc
