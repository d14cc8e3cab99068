/*
 * Tests how a discard leaves a seat's concealed run and lands in that seat's river, and how the
 * rivers of a hand joined midway are laid in one go. Discard takes an image from the run in
 * Data.SeatRec, places it at the seat's river position and records it in the LastDiscard values,
 * which the tests read back together with the image's geometry and stacking. SideLayoutDiscards
 * works from the Snapshot counters instead and advances SnapshotTaken as it lays tiles. The suite
 * is parameterised by scale, so expected positions go through R, S, ScaledX and ScaledY rather
 * than fixed pixels.
 */
#include <gtest/gtest.h>

#include "play/deal.h"
#include "spectator/side_view.h"
#include "spectator/spectator_fixture.h"

namespace jc {
namespace {

// Starts a hand with four concealed tiles per seat and the view not live, so discards are laid
// without a pause unless a test sets SpectatorLive.
class SideDiscard : public test::SpectatorTable {
protected:
    void SetUp() override
    {
        SpectatorTable::SetUp();
        SeatTable();
        StartHand();
        Deal(0);
        Deal(1);
        Deal(2);
        Deal(3);
        Data.SpectatorLive = false;
    }
    SeatState& Seat(int p) const { return Data.SeatRec[static_cast<size_t>(p)]; }
    // The run ends at FirstConcealed + ConcealedCount - 1, so the seat must hold at least one
    // concealed tile. Call it before Discard, which shortens the run.
    int LastSlotImage(int p) const
    {
        return Seat(p).Hand[static_cast<size_t>(Seat(p).FirstConcealed + Seat(p).ConcealedCount - 1)].Img;
    }
};

TEST_P(SideDiscard, BeforeTheViewIsLiveTheTileGoesStraightIntoItsRiver)
{
    const int img = LastSlotImage(2);
    const double before = watch.slept;
    Discard(2, 0x45);
    EXPECT_DOUBLE_EQ(watch.slept, before);
    EXPECT_EQ(Data.LastDiscardTile, 0x45);
    EXPECT_EQ(Data.LastDiscarder, 2);
    EXPECT_EQ(Data.LastDiscardImage, img);
    const Image& im = Img(img);
    EXPECT_EQ(im.PictureId(), Face(2, 0x45));
    EXPECT_FLOAT_EQ(im.Left(), ScaledX(635));
    EXPECT_FLOAT_EQ(im.Top(), ScaledY(238));
    EXPECT_FLOAT_EQ(im.Width(), R(30));
    EXPECT_EQ(Data.LastDiscardX, ScaledX(635));
    EXPECT_EQ(Seat(2).ConcealedCount, 3);
    EXPECT_EQ(Data.TileW[2], R(36)) << "the hand size is left in place";
    EXPECT_EQ(Data.DiscardBlinkCount, 0);
}

// Once live the tile lies enlarged in the centre for a second first.
TEST_P(SideDiscard, ALiveDiscardShowsEnlargedInTheCentreForASecond)
{
    Data.SpectatorLive = true;
    struct Case {
        int pos;
        float w, h;
    };
    for (Case c : {Case{0, 36, 50}, Case{1, 48, 35}, Case{2, 30, 36}, Case{3, 48, 35}}) {
        SCOPED_TRACE(c.pos);
        const int img = LastSlotImage(c.pos);
        float w = 0, h = 0, left = 0;
        // The enlarged size exists only during the pause, so the sleep hook samples it; after
        // Discard returns, the image is back at its river size.
        watch.onSleep = [&](double) {
            w = Img(img).Width();
            h = Img(img).Height();
            left = Img(img).Left();
        };
        const double before = watch.slept;
        Discard(c.pos, 0x23);
        EXPECT_DOUBLE_EQ(watch.slept - before, 1.0);
        EXPECT_FLOAT_EQ(w, R(c.w) * 1.2f);
        EXPECT_FLOAT_EQ(h, R(c.h) * 1.2f);
        EXPECT_FLOAT_EQ(left, (MainForm().Pic1->Width() - w) / 2);
        EXPECT_FLOAT_EQ(Img(img).Width(), R(c.w));
    }
}

// The river rules are the own game's: rows of 8, the next row nearer the
// centre, position 3 restacked.
TEST_P(SideDiscard, TheNinthDiscardStartsTheNextRow)
{
    struct Case {
        int pos;
        float dx, dy;  // from the first tile, design pixels
    };
    // Position 0 steps up by 50 - 18 = 32 design pixels and position 2 down by 36 - 14 = 22.
    const float sy = S();
    for (Case c : {Case{0, 0, -(50 - 18)}, Case{2, 0, 36 - 14}}) {
        SCOPED_TRACE(c.pos);
        SeatState& s = Seat(c.pos);
        int first = -1, ninth = -1;
        for (int k = 0; k < 9; ++k) {
            // Discard takes one tile off the count, so it is set back to 1 each round. With a
            // single tile the first slot is also the last, which makes the image put there the one
            // that is laid.
            s.ConcealedCount = 1;
            s.Hand[static_cast<size_t>(s.FirstConcealed)].Img = static_cast<std::int16_t>(100 + 10 * c.pos + k);
            Discard(c.pos, 0x81);
            (k == 0 ? first : ninth) = Data.LastDiscardImage;
        }
        EXPECT_FLOAT_EQ(Img(ninth).Left(), Img(first).Left());
        // A pixel of tolerance absorbs the rounding of scaled positions.
        EXPECT_NEAR(Img(ninth).Top() - Img(first).Top(), c.dy * sy, 1.0);
    }
}

TEST_P(SideDiscard, TheRightRiverKeepsTheFirstTileOfARowOnTop)
{
    SeatState& s = Seat(3);
    for (int k = 0; k < 17; ++k) {
        s.ConcealedCount = 1;
        s.Hand[static_cast<size_t>(s.FirstConcealed)].Img = static_cast<std::int16_t>(100 + k);
        Discard(3, 0x81);
    }
    EXPECT_EQ(Data.RightDiscardCount, 17);
    // Rows of 8 hold images 100 to 107, 108 to 115 and then 116 alone. Within a row the earlier
    // tile is on top, yet a new row lies over the previous one.
    EXPECT_GT(Img(100).StackIndex(), Img(101).StackIndex());
    EXPECT_GT(Img(108).StackIndex(), Img(107).StackIndex()) << "the second row over the first";
    EXPECT_GT(Img(116).StackIndex(), Img(115).StackIndex());
    EXPECT_EQ(Data.LastDiscardX, Img(116).Left());
}

// The watched hand gives the tile it holds and closes the gap, shown or not,
// so that its slots keep the tiles the player holds; a hidden hand stays backs.
TEST_P(SideDiscard, TheWatchedHandGivesTheDiscardedTileShownOrNot)
{
    ShownThenHidden([&](bool visible) {
        // Both images are read first, because closing the gap moves the tile of slot 6 into slot
        // 5.
        const int leaving = Seat(0).Hand[5].Img;  // 0x12
        const int after = Seat(0).Hand[6].Img;
        Discard(0, 0x12);
        EXPECT_EQ(Data.LastDiscardImage, leaving);
        EXPECT_EQ(Seat(0).ConcealedCount, 3);
        EXPECT_EQ(Seat(0).Hand[5].Img, after);
        EXPECT_EQ(Seat(0).Hand[5].Tile, 0x13);
        EXPECT_FLOAT_EQ(Img(after).Left(), Seat(0).HandX + 5 * R(48));
        if (!visible) {
            EXPECT_EQ(Img(after).PictureId(), Res(7));
        }
        // A tile the hand does not hold leaves from its last slot.
        const int last = LastSlotImage(0);
        Discard(0, 0x89);
        EXPECT_EQ(Data.LastDiscardImage, last);
        EXPECT_EQ(Seat(0).ConcealedCount, 2);
    });
}

TEST_P(SideDiscard, ASeatWithoutTilesLaysNothing)
{
    Seat(1).ConcealedCount = 0;
    EXPECT_FALSE(Ends([&] { Discard(1, 0x81); }));
    EXPECT_EQ(Data.LastDiscardImage, -1);
    EXPECT_EQ(Seat(1).ConcealedCount, 0);
    EXPECT_EQ(Seat(1).RiverX, Seat(1).RiverX0);
}

// The face-down rivers of a joined hand, laid seat by seat from the images
// after the hands.
TEST_P(SideDiscard, AJoinedHandsRiversAreLaidFaceDownSeatBySeat)
{
    // Laying starts at image 130 + 2 = 132. Position 0 takes 132 to 134, position 1 none, position
    // 2 takes 135 and then 0 to 7, and position 3 takes 8 and 9. Image 7 is thus position 2's
    // ninth tile and opens its second row.
    Data.WallFront = 130;
    Data.SnapshotTaken = 2;
    Data.SnapshotDrawn = 40;
    Data.SnapshotDiscards = {3, 0, 9, 2};
    RestackRightRiver(5);  // one already in the right river
    SideLayoutDiscards();
    EXPECT_EQ(Data.SnapshotTaken, 16);
    EXPECT_EQ(Img(132).PictureId(), Res(8));
    EXPECT_EQ(Img(135).PictureId(), Res(72 + 8)) << "position 2 from image 135 on";
    EXPECT_EQ(Img(0).PictureId(), Res(72 + 8)) << "and on round the wall";
    EXPECT_FLOAT_EQ(Img(134).Left(), ScaledX(358) + 2 * R(36));
    EXPECT_FLOAT_EQ(Img(7).Left(), ScaledX(635));
    EXPECT_FLOAT_EQ(Img(7).Top(), ScaledY(238) + R(36) - std::nearbyint(14 * S()));
    EXPECT_EQ(Data.LastDiscarder, 3);
    EXPECT_EQ(Data.LastDiscardImage, 9);
    EXPECT_EQ(Data.LastDiscardX, Img(9).Left());
    // One tile was there before, and position 3 adds two.
    EXPECT_EQ(Data.RightDiscardCount, 3);
    EXPECT_EQ(Data.TileW[1], R(48));
}

TEST_P(SideDiscard, TheWallGuardStopsEveryLaterSeat)
{
    Data.LastDiscarder = 2;
    // Only 10 - 4 = 6 tiles may be laid: four go to position 0 and two to position 1, leaving none
    // for positions 2 and 3.
    Data.SnapshotTaken = 4;
    Data.SnapshotDrawn = 10;
    Data.SnapshotDiscards = {4, 4, 4, 4};
    SideLayoutDiscards();
    EXPECT_EQ(Data.SnapshotTaken, 10);
    float y = ScaledY(238);
    // The river position is rounded after every tile, so the expected value must be built step by
    // step; rounding once at the end could differ at some scales.
    for (int k = 0; k < 2; ++k)
        y = std::nearbyint(y + R(35) - 17 * S());
    EXPECT_EQ(Seat(1).RiverY, y) << "two tiles at position 1";
    EXPECT_EQ(Seat(2).RiverX, Seat(2).RiverX0);
    // The last discarder is the last seat that really laid a tile, not the last one with a count.
    EXPECT_EQ(Data.LastDiscarder, 1);
    // Nothing to lay: the last-discard values stay.
    Data.SnapshotDiscards = {0, 0, 0, 0};
    SideLayoutDiscards();
    EXPECT_EQ(Data.LastDiscarder, 1);
    EXPECT_EQ(Data.SnapshotTaken, 10);
}

JC_SPECTATOR_SCALES(SideDiscard);

} // namespace
} // namespace jc
