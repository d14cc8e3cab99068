#include <gtest/gtest.h>

#include "platform/diagnostics.h"

namespace jc {
namespace {

// Each code point that a terminal would not print as one glyph on the line
// becomes one "?"; the rest, spaces and characters beyond the BMP included,
// stay as they are.
TEST(Diagnostics, PrintableReplacesEachCodePointThatDoesNotPrint)
{
    const struct {
        QString text;
        QString shown;
    } cases[] = {
        {QStringLiteral("a\tb\rc\nd\x1b[2J\x7f"), QStringLiteral("a?b?c?d?[2J?")},
        {QStringLiteral("\u0085\u009b\u0080\u009f"), QStringLiteral("????")},
        {QStringLiteral("x\u2028y\u2029z"), QStringLiteral("x?y?z")},
        {QStringLiteral("\u202eevil\u200b\ufeff"), QStringLiteral("?evil??")},
        {QStringLiteral("霁川 \u00a0\u3000\U0001F600\U00020000"), QStringLiteral("霁川 \u00a0\u3000\U0001F600\U00020000")},
        // A format character and a private one beyond the BMP: one "?" for the pair.
        {QStringLiteral("\U000E0001\U000F0000\ue000"), QStringLiteral("???")},
        // Unpaired surrogates, alone, reversed and at the end.
        {QString(QChar(0xd800)) + QStringLiteral("a") + QChar(0xdc00) + QChar(0xdc00) + QChar(0xd800) + QChar(0xd83d),
         QStringLiteral("?a????")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Printable(c.text).toStdString(), c.shown.toStdString());
}

} // namespace
} // namespace jc
