/*
 * Checks how a spectator's client lays out hands as deal and draw messages arrive: which wall
 * image lands in which hand slot, where it stands, how it is stacked and which picture it shows.
 * Deal and Draw send their messages through the real dispatcher, and the results are read back
 * from the shared Data and the form's images. Tests also set Data fields by hand between messages,
 * to reach a state without playing up to it.
 */
#include <gtest/gtest.h>

#include "spectator/side_view.h"
#include "spectator/spectator_fixture.h"

namespace jc {
namespace {

using test::Deliver;

class SideDeal : public test::SpectatorTable {
protected:
    // The base goes first because it sets the layout and the watched player's id, which the
    // profiles sent by SeatTable must find in place.
    void SetUp() override
    {
        SpectatorTable::SetUp();
        SeatTable();
        StartHand();
    }
    const SeatState& Seat(int p) const { return Data.SeatRec[static_cast<size_t>(p)]; }
};

TEST_P(SideDeal, ADealOfFourAlwaysComesFromTheFrontAndLeavesTheFrontFlagSet)
{
    const int front = Data.WallFront;
    // Turned to the back first, so that the check below shows the deal itself setting the flag.
    Data.DrawFromFront = false;
    Deal(0);
    EXPECT_TRUE(Data.DrawFromFront);
    EXPECT_EQ(Data.WallFront, (front + 4) % 136);
    for (int k = 0; k < 4; ++k) {
        const TileEntry& e = Seat(0).Hand[static_cast<size_t>(4 + k)];
        EXPECT_EQ(e.Img, (front + k) % 136);
        EXPECT_EQ(e.SlotKind, SlotConcealed);
        EXPECT_EQ(e.Tile, 0x11 + k);
        const Image& im = Img(e.Img);
        EXPECT_EQ(im.PictureId(), Res(7));
        EXPECT_FLOAT_EQ(im.Left(), Seat(0).HandX + (4 + k) * R(48));
        EXPECT_FLOAT_EQ(im.Width(), R(48));
        EXPECT_FLOAT_EQ(im.Height(), R(78));
    }
}

// A replacement after a kong comes from the back: +133 from an odd index,
// +1 from an even one; the front cursor wraps from 135 to 0.
TEST_P(SideDeal, TheCursorsMoveByTheirOwnRules)
{
    struct Case {
        int back, next;
    };
    // The back goes pair by pair: 120 steps to 121, then (121 + 133) % 136 = 118, the even index
    // of the pair before.
    for (Case c : {Case{121, 118}, Case{120, 121}}) {
        Data.WallBack = static_cast<std::int16_t>(c.back);
        Data.DrawFromFront = false;
        Draw(1);
        EXPECT_EQ(Data.WallBack, c.next);
        EXPECT_EQ(Seat(1).Hand[static_cast<size_t>(Seat(1).FirstConcealed + Seat(1).ConcealedCount - 1)].Img, c.back);
    }
    Data.WallFront = 135;
    // The flag is not set again here: the front cursor moves only if the back draw above has
    // already returned drawing to the front.
    Draw(2);
    EXPECT_EQ(Data.WallFront, 0);
}

TEST_P(SideDeal, SideHandsStandInTheirRows)
{
    Deal(3);
    const Image& first = SlotImg(3, 4);
    // Slot k lies k + 1 steps of 5 design pixels left of HandX: 25 for slot 4, and 45 for slot 8
    // further down.
    EXPECT_FLOAT_EQ(first.Left(), Seat(3).HandX - 25 * S());
    EXPECT_FLOAT_EQ(first.Top(), Seat(3).HandY - 2.5f * R(35));
    EXPECT_EQ(first.PictureId(), Res(115));
    // Each right-hand tile goes behind the one before.
    EXPECT_LT(SlotImg(3, 5).StackIndex(), first.StackIndex());
    Deal(1);
    EXPECT_FLOAT_EQ(SlotImg(1, 5).Top(), Seat(1).HandY + 0.5f * R(35) * 5);
    EXPECT_GT(SlotImg(1, 5).StackIndex(), SlotImg(1, 4).StackIndex());
    // A replacement from the back lies where a front tile of that slot would.
    Data.DrawFromFront = false;
    Draw(3);
    EXPECT_FLOAT_EQ(SlotImg(3, 8).Left(), Seat(3).HandX - 5 * S() * 9);
}

TEST_P(SideDeal, TheWatchedDrawStandsApartOnlyInPlay)
{
    Deal(0);
    Draw(0);
    EXPECT_FLOAT_EQ(SlotImg(0, 8).Left(), Seat(0).HandX + 8 * R(48)) << "a deal-phase draw joins the row";
    Data.DealDone = true;
    Draw(0);
    EXPECT_FLOAT_EQ(SlotImg(0, 9).Left(), Seat(0).HandX + 9 * R(48) + R(48) / 2);
    Draw(0);
    EXPECT_FLOAT_EQ(SlotImg(0, 9).Left(), Seat(0).HandX + 9 * R(48)) << "the earlier draw rejoins the row";
    EXPECT_FLOAT_EQ(SlotImg(0, 10).Left(), Seat(0).HandX + 10 * R(48) + R(48) / 2);
}

// The watched hand shown face up turns face down for the end-of-deal pause
// and comes back face up and sorted, as the own hand does; the pause does not
// come back later in the hand.
TEST_P(SideDeal, TheFaceUpWatchedHandPausesAtTheEndOfTheDealAndComesBackSorted)
{
    Data.Player[0].HandVisible = 1;
    Data.SpectatorLive = true;
    std::vector<int> atPause;
    watch.onSleep = [&](double s) {
        if (std::fabs(s - 0.8) < 1e-6)
            for (int k = 4; k < 17; ++k)
                atPause.push_back(SlotImg(0, k).PictureId());
    };
    // SeatTable made position 0 the dealer. Without the flag its hand is complete at 13 tiles,
    // three deals of four and one draw.
    Data.SeatRec[0].DealerFlag = false;
    for (int round = 0; round < 3; ++round)
        Deal(0, {0x89, 0x23, 0x45, 0x11});
    EXPECT_EQ(SlotImg(0, 4).PictureId(), Face(4, 0x89));
    const double before = watch.slept;
    Draw(0, 0x81);
    EXPECT_NEAR(watch.slept - before, 0.8, 1e-6);
    ASSERT_EQ(atPause.size(), 13u);
    for (int pic : atPause)
        EXPECT_EQ(pic, Res(7));
    // Higher first digits come first, and within the 0x8n tiles the lower number leads, so the
    // drawn 0x81 moves from the last slot to the first.
    const int sorted[13] = {0x81, 0x89, 0x89, 0x89, 0x45, 0x45, 0x45, 0x23, 0x23, 0x23, 0x11, 0x11, 0x11};
    for (int k = 0; k < 13; ++k) {
        EXPECT_EQ(Seat(0).Hand[static_cast<size_t>(4 + k)].Tile, sorted[k]);
        EXPECT_EQ(SlotImg(0, 4 + k).PictureId(), Res(144 + TileIndex(sorted[k])));
    }
    for (int pos : {3, 2, 1, 1})
        Draw(pos);
    // Read after the other seats' draws, so that only a pause in the next draw could change it.
    const double later = watch.slept;
    Draw(0, 0x82);
    EXPECT_DOUBLE_EQ(watch.slept, later) << "a draw in play does not pause";
}

TEST_P(SideDeal, ADealOfFourMakesTheViewLiveForAnArrivalBetweenHands)
{
    EXPECT_FALSE(Data.SpectatorLive);
    Deal(2);
    EXPECT_TRUE(Data.SpectatorLive);
}

TEST_P(SideDeal, ALeftSeatDealRaisesTheWatchedWildTiles)
{
    Deal(1);  // nothing set aside: nothing raised
    Data.SeatRec[0].WildKongCount = 1;
    Data.SpecialKongImg[0][4] = 130;
    // This second deal fills slots 8 to 11. Later tiles of position 1 stack higher, so image 130
    // must be raised after slot 11 is laid.
    Deal(1);
    EXPECT_GT(Img(130).StackIndex(), SlotImg(1, 11).StackIndex());
}

TEST_P(SideDeal, SlotsPastTheRecordTakeTheErrorPath)
{
    // Concealed tiles start at slot 4, so after 12 of them the next four would need slots 16 to
    // 19.
    Data.SeatRec[2].ConcealedCount = 12;
    const int restores = lobby.SysCommands(SC_RESTORE);
    EXPECT_TRUE(Ends([&] { Deal(2); }));
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), restores + 1);
}

JC_SPECTATOR_SCALES(SideDeal);

} // namespace
} // namespace jc
