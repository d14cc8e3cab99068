// Claims in a hand dealt through the dispatcher: what the deal and the draw
// after a claim make of it.
#include <gtest/gtest.h>

#include "play/hand_fixture.h"

namespace jc {
namespace {

using test::HandTable;

class ClaimsInHand : public HandTable {
protected:
    void Claim(int pos, int kind, int t0, int t1, int t2)
    {
        test::Deliver(test::ServerFrame(MsgClaim, Bit(pos), {kind, t0, t1, t2}));
    }
    const TileEntry& LastConcealed(int pos)
    {
        const SeatState& s = Data.SeatRec[static_cast<size_t>(pos)];
        return s.Hand[static_cast<size_t>(s.FirstConcealed + s.ConcealedCount - 1)];
    }
};

TEST_F(ClaimsInHand, AfterAKongTheReplacementComesFromTheBackAndTheDiscardStays)
{
    StartHand(1);
    DealAll(1);
    const int discard = Discard(1, 0x29);
    Claim(2, ClaimMingGang, 0x29, 0x29, 0x29);
    const float left = Img(discard).Left(), top = Img(discard).Top();
    EXPECT_FALSE(Data.DrawFromFront);
    const int back = Data.WallBack, front = Data.WallFront;

    Draw(2);
    EXPECT_EQ(LastConcealed(2).Img, back) << "the replacement tile";
    EXPECT_EQ(Data.WallFront, front);
    EXPECT_FLOAT_EQ(Img(discard).Left(), left) << "the kong's fourth tile is not a river tile";
    EXPECT_FLOAT_EQ(Img(discard).Top(), top);
    EXPECT_TRUE(Data.DrawFromFront);
    EXPECT_EQ(Data.SeatRec[2].ConcealedCount, 11);

    // The next draw is from the front again.
    Discard(2, 0x81);
    const int next = Data.WallFront;
    Draw(1);
    EXPECT_EQ(LastConcealed(1).Img, next);
}

TEST_F(ClaimsInHand, APengOfTheOwnDiscardTurnsTheTileOnTheOwnSide)
{
    StartHand(0);
    DealAll(0);
    const int discard = DiscardOwn();
    Claim(1, ClaimPeng, 0x29, 0x29, 0x29);
    const SeatState& left = Data.SeatRec[1];
    EXPECT_EQ(left.Hand[4].Img, discard);
    // The own seat gave it (rel 3): the last of the three lies face down.
    EXPECT_EQ(Img(discard).PictureId(), 201 + 36 + 8);
    EXPECT_EQ(Img(left.Hand[2].Img).PictureId(), 201 + 36 + TileIndex(0x29));
    EXPECT_EQ(left.ConcealedCount, 11);
    EXPECT_EQ(left.FirstConcealed, 7);
}

} // namespace
} // namespace jc
