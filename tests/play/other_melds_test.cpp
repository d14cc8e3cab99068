// The left, top and right seats' chi, peng and kongs, and the added and
// one-tile kongs of any seat.
#include <gtest/gtest.h>

#include "play/claim_fixture.h"
#include "play/other_melds.h"

namespace jc {
namespace {

using test::ClaimTable;

// At positions 1 to 3 the melds fill slots 2..4, then 5..7, and the concealed row starts at slot
// 4. MeldEnd is the last slot of the next meld and equals FirstConcealed, so a new meld reaches
// into the first concealed slot. Both are 7 after one meld and 10 after two.
class OtherMelds : public ClaimTable {
protected:
    // Where slot s of a meld lies at position pos.
    QPointF MeldPlace(int pos, int s)
    {
        // Steps are counted from the hand origin by slot number, so the first meld begins two
        // steps out. The left seat's full-scale pixels in the chi test fit an origin of 163, 192
        // and a tile height of 35: slot 2 lies at 163 - 10 = 153 and 192 + 2 * 18 = 228.
        const SeatState& r = Seat(pos);
        const float w = Data.TileW[static_cast<size_t>(pos)], h = Data.TileH[static_cast<size_t>(pos)];
        switch (pos) {
        case 1: return {r.HandX - 5 * s * SX(), r.HandY + (h - 17 * SY()) * s};
        case 2: return {r.HandX - w * s, static_cast<float>(r.HandY)};
        default: return {r.HandX - 5 * s * SX() - 10 * SX(), r.HandY - (h - 17 * SY()) * s};
        }
    }
    void ExpectAt(const Image& img, QPointF p, const char* what)
    {
        EXPECT_FLOAT_EQ(img.Left(), p.x()) << what;
        EXPECT_FLOAT_EQ(img.Top(), p.y()) << what;
    }
    // Each position has its own run of 36 pictures. Entry 8 is the face-down meld tile, entry 7
    // the back of a tile still standing in the row.
    static int Back(int pos) { return Res(36 * pos + 8); }
    void ExpectMeldSize(int pos, const Image& img)
    {
        const int sizes[4][2] = {{45, 60}, {45, 35}, {34, 40}, {45, 35}};
        EXPECT_EQ(img.Width(), ScaledX(sizes[pos][0])) << "pos " << pos;
        EXPECT_EQ(img.Height(), ScaledY(sizes[pos][1])) << "pos " << pos;
    }
};

TEST_P(OtherMelds, FirstPengTakesSlotsTwoToFourAndTurnsTheGiversTile)
{
    // pos, giver, tile t that lies face down.
    const int cases[][3] = {{1, 0, 2}, {1, 2, 0}, {1, 3, 1}, {2, 3, 0}, {2, 0, 1},
                            {2, 1, 2}, {3, 0, 0}, {3, 1, 1}, {3, 2, 2}};
    // The turned tile is (giver - pos - 1) & 3: for position 1, giver 0 gives 2, the last tile,
    // and giver 3 gives 1, the middle one. SetUp runs again for each case so that no meld carries
    // over.
    for (const auto& c : cases) {
        const int pos = c[0];
        SetUp();
        DealOther(pos, 13);
        // Copied first, because the claim overwrites slot 4. The 13 tiles stand in 4..16: the
        // first two go into the meld, the discard takes slot 4, and the tile from slot 6 moves to
        // 17. That leaves 7..17 without a hole, 13 - 2 = 11 tiles.
        const TileEntry old4 = Slot(pos, 4), old5 = Slot(pos, 5), old6 = Slot(pos, 6);
        const int discard = Discard(c[1], 0x37);
        Claim(pos, ClaimPeng, 0x37, 0x37, 0x37);
        SCOPED_TRACE(testing::Message() << "pos " << pos << " giver " << c[1]);

        EXPECT_EQ(Slot(pos, 2).Img, old4.Img);
        EXPECT_EQ(Slot(pos, 3).Img, old5.Img);
        EXPECT_EQ(Slot(pos, 4).Img, discard);
        EXPECT_EQ(Slot(pos, 17).Img, old6.Img) << "behind the last concealed tile";
        for (int s = 2; s <= 4; ++s) {
            EXPECT_EQ(Slot(pos, s).SlotKind, SlotPeng);
            EXPECT_EQ(Slot(pos, s).Tile, 0x37);
            ExpectAt(SlotImg(pos, s), MeldPlace(pos, s), "meld tile");
            ExpectMeldSize(pos, SlotImg(pos, s));
            EXPECT_EQ(SlotImg(pos, s).PictureId(), s - 2 == c[2] ? Back(pos) : Face(pos, 0x37));
        }
        EXPECT_EQ(Seat(pos).FirstConcealed, 7);
        EXPECT_EQ(Seat(pos).ConcealedCount, 11);
        EXPECT_EQ(Seat(pos).MeldEnd, 7);

        // The moved entry closes the row after the tile before it.
        const Image& before = SlotImg(pos, 16);
        const Image& last = SlotImg(pos, 17);
        // The side seats' row end is measured from the tile before it, the top seat's from the
        // hand origin: 17 + 1.3 = 18.3 tile widths out.
        if (pos == 1)
            ExpectAt(last, {before.Left() - 5 * SX(), before.Top() + 0.65f * Data.TileW[1]}, "row end");
        else if (pos == 3)
            ExpectAt(last, {before.Left() - 5 * SX(), before.Top() - 0.65f * Data.TileW[3]}, "row end");
        else
            EXPECT_FLOAT_EQ(last.Left(), Seat(2).HandX - Data.TileW[2] * (17 + 1.3f));

        // Left seat: each later tile over the earlier ones; right seat: under them.
        if (pos != 2) {
            // Slots 4 to 6 are left out as starting points: the meld ends at 4, and 5 and 6 lie
            // between it and the row that now begins at 7.
            for (int s : {2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}) {
                const int here = SlotImg(pos, s).StackIndex(), next = SlotImg(pos, s + 1).StackIndex();
                EXPECT_EQ(here < next, pos == 1) << s;
            }
        }
    }
}

TEST_P(OtherMelds, ChiTilesInPixels)
{
    struct Place {
        int pos;
        float left[3], top[3];
    };
    // Written out as numbers, so that an error in a formula like MeldPlace would show. On the
    // small table the steps keep their fractions: the left seat's tiles lie 13.71875 apart instead
    // of 18.
    const Place full[] = {
        {1, {153, 148, 143}, {228, 246, 264}},
        {2, {774, 740, 706}, {122, 122, 122}},
        {3, {922, 917, 912}, {524, 506, 488}},
    };
    // Origins and sizes rounded, the 5- and 17-pixel steps not.
    const Place small[] = {
        {1, {119.1875f, 115.28125f, 111.375f}, {177.4375f, 191.15625f, 204.875f}},
        {2, {604, 577, 550}, {95, 95, 95}},
        {3, {720.375f, 716.46875f, 712.5625f}, {410.5625f, 396.84375f, 383.125f}},
    };
    for (const Place& c : Small() ? small : full) {
        SetUp();
        DealOther(c.pos, 13);
        Discard((c.pos + 3) & 3, 0x83);
        Claim(c.pos, ClaimChi, 0x81, 0x82, 0x83);
        for (int t = 0; t < 3; ++t)
            ExpectAt(SlotImg(c.pos, 2 + t), {c.left[t], c.top[t]}, "chi tile");
        // FindPengMeld goes by the slot kind as well as the code, so a chi marked as a peng could
        // be taken for the place of an added kong.
        EXPECT_EQ(Slot(c.pos, 2).SlotKind, SlotConcealed) << "a chi keeps the concealed kinds";
    }
}

TEST_P(OtherMelds, ExposedKongKeepsTheDiscardOnTheMiddleTile)
{
    for (int pos : {1, 2, 3}) {
        SetUp();
        DealOther(pos, 13);
        const int giver = (pos + 2) & 3;  // opposite: the middle tile turns
        const int discard = Discard(giver, 0x26);
        Claim(pos, ClaimMingGang, 0x26, 0x26, 0x26);
        SCOPED_TRACE(testing::Message() << "pos " << pos);

        for (int s = 2; s <= 4; ++s) {
            ExpectAt(SlotImg(pos, s), MeldPlace(pos, s), "meld tile");
            ExpectMeldSize(pos, SlotImg(pos, s));
            EXPECT_EQ(SlotImg(pos, s).PictureId(), s == 3 ? Back(pos) : Face(pos, 0x26));
        }
        // The fourth tile gets no slot; LastDiscardImage keeps track of it. Three tiles leave the
        // hand, so 13 - 3 = 10 remain and fill 7..16.
        const Image& fourth = Img(discard);
        EXPECT_EQ(Data.LastDiscardImage, discard);
        EXPECT_EQ(fourth.PictureId(), Face(pos, 0x26));
        ExpectMeldSize(pos, fourth);
        const QPointF mid = MeldPlace(pos, 3);
        if (pos == 2)
            ExpectAt(fourth, {Seat(2).HandX - Data.TileW[2] * 3.0f, Seat(2).HandY - 18 * SY()}, "fourth");
        else
            ExpectAt(fourth, {mid.x(), mid.y() - 18 * SY()}, "fourth");
        if (pos != 2) {
            EXPECT_GT(fourth.StackIndex(), SlotImg(pos, 3).StackIndex());
        }
        EXPECT_EQ(Seat(pos).ConcealedCount, 10);
        EXPECT_EQ(Seat(pos).FirstConcealed, 7);
        EXPECT_EQ(Seat(pos).MeldEnd, 7);
        EXPECT_TRUE(Data.DiscardTaken);
        EXPECT_FALSE(Data.DrawFromFront);
    }
}

TEST_P(OtherMelds, ConcealedKongShowsFourBacks)
{
    for (int pos : {1, 2, 3}) {
        SetUp();
        DealOther(pos, 14);
        // With 14 tiles the row ends at slot 4 + 14 - 1 = 17. That tile becomes the fourth of the
        // kong, and 14 - 4 = 10 stay concealed.
        const int lastConcealed = Slot(pos, 17).Img;
        Claim(pos, ClaimAnGang, 0x19, 0x19, 0x19);
        SCOPED_TRACE(testing::Message() << "pos " << pos);
        for (int s = 2; s <= 4; ++s)
            EXPECT_EQ(SlotImg(pos, s).PictureId(), Back(pos));
        EXPECT_EQ(Data.LastDiscardImage, lastConcealed);
        EXPECT_EQ(Img(lastConcealed).PictureId(), Back(pos));
        ExpectMeldSize(pos, Img(lastConcealed));
        EXPECT_EQ(Seat(pos).ConcealedCount, 10);
        EXPECT_EQ(Seat(pos).FirstConcealed, 7);
        EXPECT_EQ(Seat(pos).MeldEnd, 7);
    }
}

TEST_P(OtherMelds, AddedKongOnAnEarlierPengAndOneTileKongsWithout)
{
    for (int pos : {1, 2, 3}) {
        SetUp();
        DealOther(pos, 13);
        Discard((pos + 1) & 3, 0x15);
        Claim(pos, ClaimPeng, 0x15, 0x15, 0x15);  // a red-dragon peng at slots 2..4
        DropLast(pos);
        Discard((pos + 1) & 3, 0x88);
        Claim(pos, ClaimChi, 0x86, 0x87, 0x88);  // a chi at 5..7 holding no code
        DropLast(pos);
        SCOPED_TRACE(testing::Message() << "pos " << pos);

        // A wild tile set aside: no peng of it, so it stays where it stood.
        int cc = Seat(pos).ConcealedCount;
        int lastSlot = Seat(pos).FirstConcealed + cc - 1;
        const int wild = Slot(pos, lastSlot).Img;
        const float left = Img(wild).Left(), top = Img(wild).Top();
        Claim(pos, ClaimAddGang, 0, 0, 0x86);
        // MeldEnd is 10 here, so the next meld would fill 8..10. Slot 8 lies before the concealed
        // row, which keeps the tile out of it.
        EXPECT_EQ(Slot(pos, 8).Img, wild) << "held in the next meld's first slot";
        EXPECT_FLOAT_EQ(Img(wild).Left(), left);
        EXPECT_FLOAT_EQ(Img(wild).Top(), top);
        ExpectMeldSize(pos, Img(wild));
        EXPECT_TRUE(Img(wild).Visible());
        EXPECT_EQ(Img(wild).PictureId(), Res(36 * pos + 7)) << "still the tile back";
        EXPECT_EQ(Seat(pos).ConcealedCount, cc - 1);
        EXPECT_EQ(Data.LastDiscardImage, wild);
        EXPECT_EQ(Data.LastDiscardTile, 0x86);

        // The fourth red dragon goes on the peng's middle tile.
        cc = Seat(pos).ConcealedCount;
        lastSlot = Seat(pos).FirstConcealed + cc - 1;
        const int dragon = Slot(pos, lastSlot).Img;
        Claim(pos, ClaimAddGang, 0, 0, 0x15);
        const QPointF mid = MeldPlace(pos, 3);
        QPointF expected;
        // The rise depends on the seat here, 17 pixels at the sides and 18 at the top, whereas the
        // exposed kong rises 18 for all three.
        switch (pos) {
        case 1: expected = {mid.x(), mid.y() - 17 * SY()}; break;
        case 2: expected = {mid.x(), Seat(2).HandY - 18 * SY()}; break;
        default: expected = {SlotImg(3, 3).Left(), mid.y() - 17 * SY()}; break;
        }
        ExpectAt(Img(dragon), expected, "on the peng");
        EXPECT_EQ(Img(dragon).PictureId(), Face(pos, 0x15));
        EXPECT_TRUE(Img(dragon).Visible());
        EXPECT_EQ(Seat(pos).ConcealedCount, cc - 1);
        EXPECT_EQ(Seat(pos).MeldEnd, 10) << "no new meld";
        EXPECT_EQ(Seat(pos).FirstConcealed, 10);
    }
}

TEST_P(OtherMelds, PengSearchMatchesOnlyPengsOfThatTile)
{
    DealOther(2, 13);
    Discard(1, 0x33);
    Claim(2, ClaimChi, 0x31, 0x32, 0x33);
    DropLast(2);
    Discard(1, 0x44);
    Claim(2, ClaimPeng, 0x44, 0x44, 0x44);
    Slot(2, 2).Tile = 0x31;  // a chi whose first slot happens to hold the code
    EXPECT_EQ(FindPengMeld(2, 0x31), -1);
    EXPECT_EQ(FindPengMeld(2, 0x45), -1);
    // The result is the first slot of the meld: the chi fills 2..4, so the peng starts at 5.
    // 0x2044 is 0x2000 plus 0x44 and must find the same meld.
    EXPECT_EQ(FindPengMeld(2, 0x44), 5);
    EXPECT_EQ(FindPengMeld(2, 0x2044), 5) << "flag bits above the code";
}

JC_BOTH_SCALES(OtherMelds);

} // namespace
} // namespace jc
