/*
 * Checks that InstallTableFont makes the Chinese family names draw their Chinese glyphs from the
 * cut font in the build directory while Latin glyphs and line height stay as they were. One test
 * lays text out after the install and counts glyphs by family, another compares the cut's coverage
 * with a system font over the source tree, and the last passes paths that hold no font.
 * Substitutions and application fonts belong to the whole process, so the fixture clears them
 * after each test.
 */
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QSet>
#include <QTextLayout>

#include "platform/table_font.h"

namespace jc {
namespace {

const QString kCut = QStringLiteral(JICHUAN_BINARY_DIR "/") + QLatin1String(kTableFontFile);
// The coverage test asserts that this font loads, so without the file it fails rather than skips.
const QString kSystemFont = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
const QStringList kNamed = {QStringLiteral("宋体"), QStringLiteral("隶书"), QStringLiteral("黑体")};

// How many glyphs of the text each family draws ("family:count", sorted).
QStringList glyphsByFamily(const QFont& font, const QString& text)
{
    // The line gets no width, so the whole text stays on it. Glyph runs are split by font engine,
    // which is how font merging becomes visible here.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun& run : layout.glyphRuns())
        families << run.rawFont().familyName().toLower() + QLatin1Char(':') +
                        QString::number(run.glyphIndexes().size());
    // The order of the runs carries no meaning, so both this list and the caller's expectation are
    // sorted before they are compared.
    families.sort();
    return families;
}

// Without this clean-up NoFileChangesNothing, which expects empty substitution lists, would depend
// on whether an installing test ran before it.
class TableFont : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const QString& name : kNamed)
            QFont::removeSubstitutions(name);
        QFont::removeSubstitutions(QGuiApplication::font().family());
        QFontDatabase::removeAllApplicationFonts();
    }
};

TEST_F(TableFont, ChineseFromTheCutLatinAndMetricsAsBefore)
{
    // Sizes no other test draws at, so no engine resolved before is reused.
    QFont simSun(QStringLiteral("宋体"));
    simSun.setPointSizeF(31.5);
    // Family and line height have to be read before the install; they are the reference for the
    // fresh font of the same size at the end.
    const QString latinFamily = QFontInfo(simSun).family().toLower();
    const int lineHeight = QFontMetrics(simSun).height();

    ASSERT_TRUE(InstallTableFont(kCut));
    for (const QString& name : kNamed) {
        SCOPED_TRACE(name.toStdString());
        QFont font(name);
        font.setPointSizeF(33.5);
        // 喆 is no GB2312 character and no text of the client: the system font draws it.
        QStringList expected = {QStringLiteral("jichuan hei:5"), latinFamily + QStringLiteral(":3"),
                                QStringLiteral("wenquanyi zen hei:1")};
        // Of the nine characters, 战绩板 and 金币 make five from the cut, 200 makes three Latin glyphs
        // and 喆 one. Where the Latin entry sorts depends on a family name known only at run time.
        expected.sort();
        EXPECT_EQ(glyphsByFamily(font, QStringLiteral("战绩板200金币喆")), expected);
    }
    QFont after(QStringLiteral("宋体"));
    after.setPointSizeF(31.5);
    EXPECT_EQ(QFontInfo(after).family().toLower(), latinFamily);
    EXPECT_EQ(QFontMetrics(after).height(), lineHeight);
}

TEST_F(TableFont, TheCutHoldsEveryCharacterOfTheClientsTexts)
{
    const QRawFont cut(kCut, 12);
    const QRawFont system(kSystemFont, 12);
    ASSERT_TRUE(cut.isValid());
    ASSERT_TRUE(system.isValid());
    QSet<char32_t> missing;
    QDirIterator it(QStringLiteral(JICHUAN_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Decoding to UCS-4 keeps a character outside the basic plane as one code point instead of
        // two surrogates. Whole files are read, so characters in source comments count too; one
        // that the system font also lacks is not reported.
        for (char32_t c : QString::fromUtf8(f.readAll()).toUcs4())
            if (c > 0x7F && system.supportsCharacter(c) && !cut.supportsCharacter(c))
                missing.insert(c);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " characters missing, e.g. U+" << std::hex
                                   << (missing.isEmpty() ? 0u : static_cast<unsigned>(*missing.begin()));
    // The common characters of names the server sends.
    for (char32_t c : QStringLiteral("王李张刘陈杨黄赵周吴麻雀高手杭州").toUcs4())
        EXPECT_TRUE(cut.supportsCharacter(c)) << std::hex << static_cast<unsigned>(c);
}

TEST_F(TableFont, NoFileChangesNothing)
{
    EXPECT_FALSE(InstallTableFont(QStringLiteral(JICHUAN_BINARY_DIR "/no-such-font.ttf")));
    // A file that exists but is no font must be refused just like a missing path.
    QFile notAFont(QStringLiteral(JICHUAN_SOURCE_DIR "/README.md"));
    EXPECT_FALSE(InstallTableFont(notAFont.fileName()));
    for (const QString& name : kNamed)
        EXPECT_TRUE(QFont::substitutes(name).isEmpty()) << name.toStdString();
}

} // namespace
} // namespace jc
