/*
 * Checks the small helpers behind the table: seat bits, pao flags, text wrapped into a list box,
 * padding, and the sorting and searching of hands. The pao and hand tests write straight into the
 * global Data, call one helper and read Data or the tile images back. Because Data outlives a
 * test, the pao tests reset it between cases and at the end. The hand tests use the layout
 * fixture, since sorting also draws on the main form's images.
 */
#include <gtest/gtest.h>

#include "platform/controls.h"
#include "table/helpers.h"
#include "table_fixture.h"

namespace jc {
namespace {

using test::LayoutTest;

TEST(BitHelpers, IndexAndValue)
{
    // The index is that of the highest set bit, so 3 gives 1 and 15 gives 3. An empty mask gives 0
    // just as 1 does, so a caller can't tell the two apart by the result.
    const int index[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {8, 3}, {15, 3}, {255, 7}};
    for (const auto& c : index)
        EXPECT_EQ(BitIndex(static_cast<std::uint8_t>(c[0])), c[1]) << c[0];
    const int value[][2] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {7, 128}};
    for (const auto& c : value)
        EXPECT_EQ(BitValue(static_cast<std::uint8_t>(c[0])), c[1]) << c[0];
    // Index 7 gives 128, the highest bit of a byte; from 8 on the call throws and gives no value.
    EXPECT_THROW(BitValue(8), RuntimeError);
    EXPECT_THROW(BitValue(255), RuntimeError);
}

TEST(PaoFlags, MaskSetsOnlyItsSeatsAndZeroClearsTheCount)
{
    // Element 0 of accepted is the pao count, elements 1 to 4 are the seats. Mask 5 is 1 + 4 and
    // so sets elements 1 and 3.
    struct Case {
        int mask;
        int accepted[5];
    } cases[] = {
        {0, {0, 0, 0, 0, 0}},
        {8, {3, 0, 0, 0, 1}},
        {15, {3, 1, 1, 1, 1}},
        {5, {3, 1, 0, 1, 0}},
        {1, {3, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ResetData();
        // Starting from a count other than 0 lets mask 0 show its effect: Accepted drops to 0
        // while Bit keeps its 3.
        Data.PaoSeat[0] = {3, 3};  // a pao count of 3
        SetPaoFlags(c.mask);
        for (int e = 0; e < 5; ++e)
            EXPECT_EQ(Data.PaoSeat[static_cast<size_t>(e)].Accepted, c.accepted[e]) << "element " << e;
        EXPECT_EQ(Data.PaoSeat[0].Bit, 3);
    }
    // Seats outside the mask keep what they had.
    ResetData();
    Data.PaoSeat[2].Accepted = 1;
    SetPaoFlags(8);
    EXPECT_EQ(Data.PaoSeat[2].Accepted, 1);
    EXPECT_EQ(Data.PaoSeat[4].Accepted, 1);
    // Mask 0 clears the count in element 0 but no seat flag. The call only ever adds seat flags;
    // here it takes ResetData to remove them.
    SetPaoFlags(0);
    EXPECT_EQ(Data.PaoSeat[2].Accepted, 1);
    ResetData();
}

// Wraps into a list box without a parent and returns its items, so a test can compare whole lists
// of lines.
QStringList wrapped(const QString& text, int width)
{
    ListBox box(nullptr);
    AddWrappedText(box, text, width);
    return box.Items();
}

TEST(WrappedText, LineLengths)
{
    const QString fifty(50, QLatin1Char('a'));
    // A line ends after the character that takes it past the width, so the first one holds 45
    // characters at width 44. Following lines open with a blank.
    EXPECT_EQ(wrapped(fifty, 44), (QStringList{fifty.left(45), QLatin1Char(' ') + fifty.right(5)}));

    // A longer text: 45, then a blank and 43, then the rest.
    QString hundred;
    for (int i = 0; i < 100; ++i)
        hundred += QChar(u'0' + i % 10);
    // The 100 characters split into 45 + 43 + 12, so the last line starts at character 88.
    const QStringList lines = wrapped(hundred, 44);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], hundred.mid(0, 45));
    EXPECT_EQ(lines[1], QLatin1Char(' ') + hundred.mid(45, 43));
    EXPECT_EQ(lines[2], QLatin1Char(' ') + hundred.mid(88));

    EXPECT_EQ(wrapped(QStringLiteral("你好 hello"), 44), QStringList{QStringLiteral("你好 hello")});
    EXPECT_EQ(wrapped(fifty.left(44), 44), QStringList{fifty.left(44)});
    // A text that ends just where the line would break gets no empty second line.
    EXPECT_EQ(wrapped(fifty.left(45), 44), QStringList{fifty.left(45)});
    EXPECT_TRUE(wrapped(QString(), 44).isEmpty());
    EXPECT_TRUE(wrapped(QString(QChar(0)) + QStringLiteral("abc"), 44).isEmpty());
    // Text after a character with code 0 is not shown.
    EXPECT_EQ(wrapped(QStringLiteral("abc") + QChar(0) + QStringLiteral("def"), 44), QStringList{"abc"});
}

TEST(WrappedText, DoubleByteCharactersCountTwoColumns)
{
    EXPECT_TRUE(IsSingleByteChar(QStringLiteral("a")));
    EXPECT_TRUE(IsSingleByteChar(QStringLiteral("~x")));
    EXPECT_FALSE(IsSingleByteChar(QStringLiteral("中")));
    EXPECT_FALSE(IsSingleByteChar(QStringLiteral("，")));

    QString thirty;
    for (int i = 0; i < 30; ++i)
        thirty += QChar(0x4E00 + i);
    // 22 characters fill 44 columns exactly, which does not break the line yet; the 23rd takes it
    // to 46 and still belongs to it.
    EXPECT_EQ(wrapped(thirty, 44), (QStringList{thirty.left(23), QLatin1Char(' ') + thirty.mid(23)}));
    // Mixed: 40 single-byte columns, then two Chinese characters reach 44.
    const QString mixed = QString(40, QLatin1Char('b')) + QStringLiteral("中文字x");
    // At 44 columns the line is still open, so the third Chinese character joins it and only the x
    // moves down.
    EXPECT_EQ(wrapped(mixed, 44), (QStringList{mixed.left(43), QLatin1Char(' ') + mixed.mid(43)}));
}

TEST(PadLeftText, RightAlignsInTheField)
{
    EXPECT_EQ(PadLeft(QStringLiteral("abc"), 9), QStringLiteral("      abc"));
    EXPECT_EQ(PadLeft(QStringLiteral("abc"), 3), QStringLiteral("abc"));
    // A text longer than its field is returned whole, not cut.
    EXPECT_EQ(PadLeft(QStringLiteral("abc"), 2), QStringLiteral("abc"));
    EXPECT_EQ(PadLeft(QStringLiteral("-12"), 12).size(), 12);
    EXPECT_EQ(PadLeft(QString(), 2), QStringLiteral("  "));
}

class Hand : public LayoutTest {
protected:
    // Concealed tiles of a seat from slot 4 on, on the images 10, 11, ...
    void Deal(int pos, std::initializer_list<int> codes)
    {
        SeatState& seat = Data.SeatRec[static_cast<size_t>(pos)];
        seat.FirstConcealed = 4;
        seat.ConcealedCount = static_cast<std::int16_t>(codes.size());
        int s = 4;
        for (int code : codes) {
            // The entry is slot kind, tile code and image number. Slot 4 gets image 10, and the
            // images stay with their slots when the codes are sorted.
            seat.Hand[static_cast<size_t>(s)] = {1, static_cast<std::int16_t>(code),
                                                  static_cast<std::int16_t>(6 + s)};
            SetPictureById(6 + s, 208);  // a standing back: "not drawn yet"
            ++s;
        }
    }
    std::vector<int> Tiles(int pos, int n) const
    {
        std::vector<int> out;
        for (int s = 4; s < 4 + n; ++s)
            out.push_back(Data.SeatRec[static_cast<size_t>(pos)].Hand[static_cast<size_t>(s)].Tile);
        return out;
    }
    int Picture(int img) const { return MainForm().MJ_Image(img).PictureId(); }
};

// The high digit sorts downwards (8, 4, 2, 1) and the low digit upwards within it. The tile index
// counts 9 for each group from high digit 1 on: 0x23 is 9 + 2 = 11, 0x81 is 27.
const std::vector<int> kSorted = {0x81, 0x83, 0x41, 0x23, 0x15};
// Own large set: 345 + tile index.
const int kSortedPictures[] = {345 + 27, 345 + 29, 345 + 18, 345 + 11, 345 + 4};

TEST_F(Hand, SortDuringTheDealRedrawsEverySlot)
{
    Data.DealDone = false;
    Deal(0, {0x23, 0x83, 0x41, 0x15, 0x81});
    SortHand(0, 5);
    EXPECT_EQ(Tiles(0, 5), kSorted);
    for (int k = 0; k < 5; ++k) {
        const TileEntry& e = Data.SeatRec[0].Hand[static_cast<size_t>(4 + k)];
        // Sorting moves the codes between slots, while each slot keeps its own image; that is why
        // the pictures have to be drawn again.
        EXPECT_EQ(e.Img, 10 + k);
        EXPECT_EQ(e.SlotKind, 1);
        EXPECT_EQ(Picture(10 + k), kSortedPictures[k]) << "slot " << 4 + k;
        EXPECT_TRUE(MainForm().MJ_Image(10 + k).Visible());
    }
}

TEST_F(Hand, SortAfterTheDealRedrawsOnlyChangedSlots)
{
    // After the deal a slot whose code did not change is skipped, so its image must already show
    // the right tile. The 208 left by Deal makes the skipped slots visible here.
    Data.DealDone = true;
    Deal(0, {0x23, 0x83, 0x41, 0x15, 0x81});
    SortHand(0, 5);
    EXPECT_EQ(Tiles(0, 5), kSorted);
    // Slots 5 and 6 kept their codes (0x83, 0x41) and their pictures.
    const int expected[] = {kSortedPictures[0], 208, 208, kSortedPictures[3], kSortedPictures[4]};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Picture(10 + k), expected[k]) << "slot " << 4 + k;
}

TEST_F(Hand, OtherSeatsSortIntoTheirLyingSetAndRangesAreChecked)
{
    Data.DealDone = true;  // only the own seat skips unchanged slots
    // The last slot holds 0x12 before and after the sort, yet its picture is expected to change
    // from 208, which shows that this seat is redrawn in full.
    Deal(2, {0x12, 0x88, 0x12});
    SortHand(2, 3);
    EXPECT_EQ(Tiles(2, 3), (std::vector<int>{0x88, 0x12, 0x12}));
    EXPECT_EQ(Picture(10), 201 + 72 + 34);
    EXPECT_EQ(Picture(11), 201 + 72 + 1);
    EXPECT_EQ(Picture(12), 201 + 72 + 1);

    EXPECT_THROW(SortHand(4, 1), RuntimeError);
    // Three tiles from slot 16 would reach slot 18, but a hand ends at slot 17.
    Data.SeatRec[1].FirstConcealed = 16;
    EXPECT_THROW(SortHand(1, 3), RuntimeError);
}

TEST_F(Hand, FindOwnHandSlotSeesOnlyConcealedSlots)
{
    SeatState& own = Data.SeatRec[0];
    // Image 20 + s makes the slot easy to read off: image 25 is slot 5, image 29 is slot 9.
    for (int s = 0; s < 18; ++s)
        own.Hand[static_cast<size_t>(s)].Img = static_cast<std::int16_t>(20 + s);
    own.FirstConcealed = 7;  // one meld in slots 4..6
    own.ConcealedCount = 2;
    EXPECT_EQ(FindOwnHandSlot(25), -1);  // meld slot 5
    EXPECT_EQ(FindOwnHandSlot(27), 7);
    EXPECT_EQ(FindOwnHandSlot(28), 8);
    EXPECT_EQ(FindOwnHandSlot(29), -1);  // past the concealed tiles
    EXPECT_TRUE(IsOwnHandImage(27));
    EXPECT_FALSE(IsOwnHandImage(26));
    own.Hand[8].Img = 27;  // the first slot upwards wins
    EXPECT_EQ(FindOwnHandSlot(27), 7);
}

} // namespace
} // namespace jc
