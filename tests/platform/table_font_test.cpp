/*
 * Checks that the table font file built for the program draws the text it is meant to draw, once
 * InstallTableFont has put it in place. Two tests install the font and lay text out through Qt,
 * then count the glyphs by the family that really drew them, because a QFont's own name does not
 * show what Qt fell back to. Another reads the font file directly and compares its coverage with
 * the characters in the sources, and the last gives the installer paths it must refuse. Installed
 * fonts and substitutions belong to the whole process, so the fixture takes them back after each
 * test.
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
#include <map>
#include <string>

#include "platform/table_font.h"

namespace jc {
namespace {

const QString kCut = QStringLiteral(JICHUAN_BINARY_DIR "/") + QLatin1String(kTableFontFile);
const QString kSystemFont = QStringLiteral("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc");
const QStringList kNamed = {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("隶书")};

// How many glyphs of the text each family draws.
std::map<std::string, qsizetype> glyphsByFamily(const QFont& font, const QString& text)
{
    // Glyph runs exist only after a line has been laid out between beginLayout and endLayout.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::map<std::string, qsizetype> families;
    // Added up, not assigned: one family can come back in several runs, as when Latin digits split
    // a Chinese text.
    for (const QGlyphRun& run : layout.glyphRuns())
        families[run.rawFont().familyName().toLower().toStdString()] += run.glyphIndexes().size();
    return families;
}

class TableFont : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Without this a later test would start with the families already redirected, and
        // NoFileChangesNothing expects them to have no substitutes.
        for (const QString& name : kNamed)
            QFont::removeSubstitutions(name);
        QFont::removeSubstitutions(QGuiApplication::font().family());
        QFontDatabase::removeAllApplicationFonts();
    }
};

TEST_F(TableFont, TheWindowsFamiliesDrawWhollyFromTheCutLatinHalfAChineseCharacter)
{
    ASSERT_TRUE(InstallTableFont(kCut));
    // The sizes the windows give these families.
    for (const QString& name : kNamed)
        for (const double points : {9.0, 10.5, 12.0, 14.25, 15.0, 15.75, 18.0})
            for (const bool bold : {false, true}) {
                SCOPED_TRACE(name.toStdString() + " " + std::to_string(points) + (bold ? " bold" : ""));
                QFont font(name);
                font.setPointSizeF(points);
                font.setBold(bold);
                // 喆 is no GB2312 character and no text of the client: the
                // face the cut comes from draws it.
                const std::map<std::string, qsizetype> expected = {{"jichuan hei mono", 13},
                                                                   {"wenquanyi zen hei mono", 1}};
                // Thirteen from the cut: 战绩板, 200, 金币, the space and the four signs and letters
                // =W,i. Only 喆 falls through to the other face.
                EXPECT_EQ(glyphsByFamily(font, QStringLiteral("战绩板200金币 =W,i喆")), expected);
                // A column of the layout is half a Chinese character, whatever it holds.
                const QFontMetricsF m(font);
                const qreal chinese = m.horizontalAdvance(QStringLiteral("金"));
                for (const QString& latin : {QStringLiteral("W"), QStringLiteral("i"), QStringLiteral("0"),
                                             QStringLiteral(" "), QStringLiteral("=")})
                    EXPECT_NEAR(2 * m.horizontalAdvance(latin), chinese, 1.0 / 64) << latin.toStdString();
                // U+91D1 is 金. A pair of Latin letters may differ from it by 1/64 pixel above, so
                // 22 pairs drift by at most 22/64, about 0.34, which stays under the 0.5 allowed
                // here.
                EXPECT_NEAR(m.horizontalAdvance(QString(44, QLatin1Char('W'))),
                            m.horizontalAdvance(QString(22, QChar(0x91D1))), 0.5);
            }
}

TEST_F(TableFont, TheDefaultFamilyKeepsItsLatinAndMetricsAndTakesItsChineseFromTheCut)
{
    // Sizes no other test draws at, so no engine resolved before is reused.
    QFont plain(QGuiApplication::font().family());
    plain.setPointSizeF(31.5);
    // Taken before the install, as the baseline for the comparison at the end.
    const QString latinFamily = QFontInfo(plain).family();
    const int lineHeight = QFontMetrics(plain).height();

    ASSERT_TRUE(InstallTableFont(kCut));
    QFont font(QGuiApplication::font().family());
    font.setPointSizeF(33.5);
    // Five Chinese characters, 战绩板 and 金币, and the three digits of 200.
    const std::map<std::string, qsizetype> expected = {{"jichuan hei mono", 5},
                                                       {latinFamily.toLower().toStdString(), 3}};
    EXPECT_EQ(glyphsByFamily(font, QStringLiteral("战绩板200金币")), expected);
    QFont after(QGuiApplication::font().family());
    // The same size as the baseline, or the line heights could not be compared.
    after.setPointSizeF(31.5);
    EXPECT_EQ(QFontInfo(after).family(), latinFamily);
    EXPECT_EQ(QFontMetrics(after).height(), lineHeight);
}

TEST_F(TableFont, TheCutHoldsEveryCharacterOfTheClientsTexts)
{
    // A QRawFont stands for this one file with no fallback, so supportsCharacter answers for the
    // cut alone.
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
        // The whole file is read, comments included. UCS-4 keeps a character beyond the BMP in one
        // piece, and characters that the system font lacks too are not held against the cut.
        for (char32_t c : QString::fromUtf8(f.readAll()).toUcs4())
            if (c > 0x7F && system.supportsCharacter(c) && !cut.supportsCharacter(c))
                missing.insert(c);
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " characters missing, e.g. U+" << std::hex
                                   << (missing.isEmpty() ? 0u : static_cast<unsigned>(*missing.begin()));
    // Every Latin text, and the common characters of names the server sends.
    for (char32_t c = 0x20; c < 0x7F; ++c)
        EXPECT_TRUE(cut.supportsCharacter(c)) << std::hex << static_cast<unsigned>(c);
    for (char32_t c : QStringLiteral("王李张刘陈杨黄赵周吴麻雀高手杭州").toUcs4())
        EXPECT_TRUE(cut.supportsCharacter(c)) << std::hex << static_cast<unsigned>(c);
}

TEST_F(TableFont, NoFileChangesNothing)
{
    EXPECT_FALSE(InstallTableFont(QStringLiteral(JICHUAN_BINARY_DIR "/no-such-font.ttf")));
    // An existing path that holds text, not a font; the QFile only carries the name and is never
    // opened here.
    QFile notAFont(QStringLiteral(JICHUAN_SOURCE_DIR "/README.md"));
    EXPECT_FALSE(InstallTableFont(notAFont.fileName()));
    for (const QString& name : kNamed)
        EXPECT_TRUE(QFont::substitutes(name).isEmpty()) << name.toStdString();
}

} // namespace
} // namespace jc
