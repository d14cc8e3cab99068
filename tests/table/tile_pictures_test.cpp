/*
 * Checks how a tile code becomes a picture id, how tiles are named, and the calls that show a
 * picture on a table image or save it to disk. A code gives an index within a set of 36, set * 36
 * + index picks an entry of TilePics, and that entry is the resource id as decimal text. Tests
 * that read the shared tables directly fill them with InitPictureIds first; the fixture tests work
 * on the images of MainForm().
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/pictures.h"
#include "table_fixture.h"

namespace jc {
namespace {

using test::LayoutTest;

TEST(TileCode, CodeToIndexToPictureToResource)
{
    InitPictureIds();
    // The high digit of a code picks a block of the set and the low digit counts from its start: 1
    // begins at 0, 2 at 9, 4 at 18, 8 at 27. So 0x45 gives 18 + 4 = 22, and its id is 201 + 166 =
    // 367.
    struct Case {
        int code, set, index, resource;
    } cases[] = {
        {0x45, 4, 22, 367},  // own hand's 5 of characters: picture 166
        {0x11, 0, 0, 201},   // east wind lying at the bottom
        {0x17, 2, 6, 279},   // white dragon seen at the top
        {0x15, 1, 4, 241},   // red dragon at the left
        {0x21, 3, 9, 318},   // 1 of bamboo at the right
        {0x29, 0, 17, 218},
        {0x49, 1, 26, 263},
        {0x81, 4, 27, 372},
        {0x89, 3, 35, 344},  // 9 of dots, last picture of set 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TileIndex(c.code), c.index);
        const int pic = c.set * 36 + c.index;
        EXPECT_EQ(TilePics[static_cast<size_t>(pic)], QString::number(c.resource));
    }
    EXPECT_EQ(4 * 36 + TileIndex(0x45), 166);
    // Indexes 7 and 8 of each set are the standing and the lying back.
    const int backs[5][2] = {{208, 209}, {244, 245}, {280, 281}, {316, 317}, {352, 353}};
    for (int set = 0; set < 5; ++set) {
        EXPECT_EQ(TilePics[static_cast<size_t>(set * 36 + 7)].toInt(), backs[set][0]);
        EXPECT_EQ(TilePics[static_cast<size_t>(set * 36 + 8)].toInt(), backs[set][1]);
    }
}

// Every entry of every table, as decimal text, at both scales.
TEST(PictureIds, TablesAtBothScales)
{
    // The small scale has to come last, because the checks after the loop read the tables as that
    // pass left them.
    for (float scale : {1.0f, test::kSmall}) {
        SCOPED_TRACE(scale);
        Data.ScaleX = Data.ScaleY = scale;
        InitPictureIds();
        auto expectAll = [](const auto& table, auto rule, const char* name) {
            for (size_t i = 0; i < table.size(); ++i)
                EXPECT_EQ(table[i], QString::number(rule(static_cast<int>(i)))) << name << "(" << i << ")";
        };
        // Only the buttons depend on the scale. On the small layout the first two keep 101 and
        // 102, and the rest move behind the last tile id, 201 + 179 = 380, so entry 2 is 379 + 2 =
        // 381.
        if (scale == 1.0f)
            expectAll(ButtonPics, [](int i) { return 101 + i; }, "ButtonPics");
        else
            expectAll(ButtonPics, [](int i) { return i < 2 ? 101 + i : 379 + i; }, "ButtonPics");
        expectAll(TilePics, [](int i) { return 201 + i; }, "TilePics");
        expectAll(OperationPics, [](int i) { return 141 + i; }, "OperationPics");
        expectAll(DicePics, [](int i) { return 161 + i; }, "DicePics");
        expectAll(WordPics, [](int i) { return 183 + i; }, "WordPics");
        expectAll(PortraitPics, [](int i) { return i < 10 ? 191 + i : 391 + i; }, "PortraitPics");
        expectAll(DialogPics, [](int i) { return 130 + i; }, "DialogPics");
        expectAll(CompassPics, [](int i) { return 126 + i; }, "CompassPics");
    }
    EXPECT_EQ(ButtonPics[0], "101");
    EXPECT_EQ(ButtonPics[1], "102");
    EXPECT_EQ(ButtonPics[2], "381");
    EXPECT_EQ(ButtonPics[19], "398");
    EXPECT_EQ(PortraitPics[10], "401");
    EXPECT_EQ(PortraitPics[19], "410");
    // Data outlives this test, so the normal scale is put back for the tests that follow.
    Data.ScaleX = Data.ScaleY = 1.0f;
}

TEST(TileNames, EverySuitAndOutOfRangeRanks)
{
    const char* honours[] = {"东风", "南风", "西风", "北风", "红中", "发财", "白板"};
    for (int rank = 1; rank <= 7; ++rank)
        EXPECT_EQ(TileName(rank, 1), QString::fromUtf8(honours[rank - 1]));
    // Suits are the single bits 1, 2, 4 and 8, so 3 and 16 match none; ranks start at 1 and suit 1
    // stops at 7.
    struct Case {
        int rank, suit;
        const char* name;
    } cases[] = {
        {3, 8, "3筒"}, {9, 2, "9条"}, {1, 4, "1万"}, {5, 2, "5条"},
        {8, 1, ""},  {0, 1, ""},    {5, 3, ""},    {5, 16, ""}, {5, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TileName(c.rank, c.suit), QString::fromUtf8(c.name)) << c.rank << "," << c.suit;
}

class TilePictures : public LayoutTest {};

TEST_F(TilePictures, SetTilePictureShowsAHiddenTileImage)
{
    Image& img = MainForm().MJ_Image(3);
    ASSERT_FALSE(img.Visible());
    // This call takes an index into TilePics, so 166 shows id 367, while SetPictureById takes the
    // id itself.
    SetTilePicture(3, 166);
    EXPECT_TRUE(img.Visible());
    EXPECT_EQ(img.PictureId(), 367);
    // The image stretches: its size is not the picture's.
    EXPECT_FLOAT_EQ(img.Width(), 41);
    EXPECT_FLOAT_EQ(img.Height(), 57);
    SetPictureById(3, 209);
    EXPECT_EQ(img.PictureId(), 209);
}

TEST_F(TilePictures, AnIdWithoutResourceChangesNothing)
{
    Image& tile = MainForm().MJ_Image(4);
    const int before = tile.PictureId();
    SetPictureById(4, 1500);
    EXPECT_FALSE(tile.Visible());
    EXPECT_EQ(tile.PictureId(), before);
    // A failed load must neither show a hidden tile nor alter a shown one, hence a second try once
    // a real picture is up.
    SetTilePicture(4, 0);
    SetPictureById(4, 1500);
    EXPECT_TRUE(tile.Visible());
    EXPECT_EQ(tile.PictureId(), 201);

    // Any other control keeps its picture and size as well.
    Image& button = MainForm().Operation(2);
    const int id = button.PictureId();
    const float w = button.Width(), h = button.Height();
    EXPECT_FALSE(LoadResourcePicture(button, QStringLiteral("1500")));
    EXPECT_FALSE(LoadResourcePicture(button, QStringLiteral("x")));
    EXPECT_EQ(button.PictureId(), id);
    EXPECT_FLOAT_EQ(button.Width(), w);
    EXPECT_FLOAT_EQ(button.Height(), h);
    EXPECT_FALSE(button.Visible());
}

TEST_F(TilePictures, PictureIndexOutsideTheSetsIsARunTimeError)
{
    Image& img = MainForm().MJ_Image(6);
    const int before = img.PictureId();
    // Five sets of 36 pictures make 0 to 179 the valid range; 180 is the first index past it.
    for (int pic : {-1, 180, 1000})
        EXPECT_THROW(SetTilePicture(6, pic), RuntimeError) << pic;
    EXPECT_EQ(img.PictureId(), before);
    EXPECT_FALSE(img.Visible());
    EXPECT_NO_THROW(SetTilePicture(6, 179));
    EXPECT_EQ(img.PictureId(), 380);
    // The image number is checked as well: picture 0 is valid, so the error comes from 136.
    EXPECT_THROW(SetTilePicture(136, 0), RuntimeError);
}

TEST(SaveResource, WritesTheRawBytesOrReportsFailure)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("tmp.GIF"));
    ASSERT_TRUE(SaveResourceToFile(367, QStringLiteral("GIF"), path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), GifResourceBytes(367));
    f.close();
    // Removed so that the exists check below can show that the failed saves created no file.
    QFile::remove(path);

    EXPECT_FALSE(SaveResourceToFile(1500, QStringLiteral("GIF"), path));
    EXPECT_FALSE(SaveResourceToFile(367, QStringLiteral("WAV"), path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(SaveResourceToFile(367, QStringLiteral("GIF"), dir.filePath(QStringLiteral("no/such/dir/t.GIF"))));
}

} // namespace
} // namespace jc
