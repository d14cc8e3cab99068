// The computer player's answer when the reply countdown runs out: claims in
// the order win, kong, peng, chi, otherwise the pass, and on the own turn the
// discard its evaluation picks.
#include <gtest/gtest.h>

#include "autoplay/autoplay.h"
#include "connection/main_loop.h"
#include "play/play_fixture.h"

namespace jc {
namespace {

using test::B;
using test::Claim;
using test::D;
using test::Discard;
using test::Pass;
using test::Sent;

constexpr int East = 0x11, South = 0x12, Red = 0x15;

// Each case deals a hand, makes an offer and compares the complete list of frames sent, so an
// extra or missing frame fails as surely as a wrong one.
class TimeoutAi : public test::PlayTest {
protected:
    // An offer, then the countdown running out as the main loop sees it.
    void TimeOut(int mask)
    {
        Offer(mask);
        // Setting the state directly saves running the countdown; the last test goes through the
        // timer instead.
        Data.ReplyState = 3;
        TimeoutActAi();
    }
};

TEST_F(TimeoutAi, AWinIsAlwaysTakenAndNothingIsDiscarded)
{
    Hand({B(1), B(2), B(3), D(9), East, East, East, South, South, South, D(7), D(8), D(9)});
    Discarded(D(9));
    // A reference to the live control, so the checks below read its position after the claim has
    // moved it.
    const Image& won = MainForm().MJ_Image(Data.LastDiscardImage);
    TimeOut(ClaimWin | ClaimPass);
    EXPECT_EQ(Frames(), std::vector<Sent>{Claim(ClaimWin, 0, 0, 0)});
    // The winning discard stands beside the hand at the hand's size.
    EXPECT_EQ(won.Left(), TileImage(16).Left() + Data.TileW[0]);
    EXPECT_EQ(won.Top(), Data.SeatRec[0].HandY);
    EXPECT_EQ(won.Width(), ScaledX(48));
    // The winning tile is only shown next to the hand; it is not added to the concealed tiles.
    EXPECT_EQ(Data.SeatRec[0].ConcealedCount, 13);
}

TEST_F(TimeoutAi, ASelfDrawnWinMovesNoImage)
{
    // Fourteen tiles mean the winning tile was drawn, so the discard in the centre has no part in
    // the win.
    Hand({B(1), B(2), B(3), D(9), D(9), East, East, East, South, South, South, D(7), D(8), D(9)});
    Discarded(B(5));
    const Image& centre = MainForm().MJ_Image(Data.LastDiscardImage);
    // Copied as a number, because the reference would show any later move.
    const float left = centre.Left();
    TimeOut(ClaimWin);
    EXPECT_EQ(Frames(), std::vector<Sent>{Claim(ClaimWin, 0, 0, 0)});
    EXPECT_EQ(centre.Left(), left);
}

TEST_F(TimeoutAi, ThePengIsTriedBeforeTheChi)
{
    Hand({B(5), B(5), B(7), B(9), East, East, East, South, South, South, D(1), D(2), D(3)});
    Discarded(B(5));
    TimeOut(ClaimPeng | ClaimChi | ClaimPass);
    // 0x2025 is the 5 of bamboo, 0x25, with the 0x2000 flag set; a peng sends it three times.
    EXPECT_EQ(Frames(), std::vector<Sent>{Claim(ClaimPeng, 0x2025, 0x2025, 0x2025)});
}

TEST_F(TimeoutAi, AChiItLikesIsClaimedWithItsTwoTiles)
{
    Hand({B(3), B(4), East, East, East, South, South, South, D(1), D(2), D(3), D(9), D(9)});
    Discarded(B(5));
    TimeOut(ClaimChi | ClaimPass);
    // The run is sent in rising order, here with the claimed 5 last. ChiChoice holds the slots of
    // the two tiles from the hand, 4 and 5 because dealing starts at slot 4.
    EXPECT_EQ(Frames(), std::vector<Sent>{Claim(ClaimChi, 0x2023, 0x2024, 0x2025)});
    EXPECT_EQ(Data.ChiChoice[0], 4);
    EXPECT_EQ(Data.ChiChoice[1], 5);
}

TEST_F(TimeoutAi, AClaimItDislikesIsPassed)
{
    // With 4-5-5-6 the peng would break up better shapes, 924 against 990 in the evaluation tests.
    // Declining still has to send a pass.
    Hand({B(4), B(5), B(5), B(6), East, East, East, South, South, South, D(1), D(2), D(3)});
    Discarded(B(5));
    TimeOut(ClaimPeng | ClaimPass);
    EXPECT_EQ(Frames(), std::vector<Sent>{Pass()});
}

TEST_F(TimeoutAi, OnTheOwnTurnItPassesThenDiscardsItsChoice)
{
    Hand({B(1), B(2), B(3), East, D(9), D(1), D(2), D(3), 0x13, 0x13, 0x13, 0x14, 0x14, 0x14});
    TimeOut(ClaimPass);
    // The order counts: the offer is answered by the pass before the discard goes out. The lone
    // east is chosen over the lone 9 of dots.
    EXPECT_EQ(Frames(), (std::vector<Sent>{Pass(), Discard(East)}));
    EXPECT_EQ(Data.SeatRec[0].ConcealedCount, 13);
    EXPECT_FALSE(Data.MayDiscard);
    // The discard lies in the centre at the lying size.
    const Image& centre = MainForm().MJ_Image(Data.LastDiscardImage);
    // Tiles in the hand are 48 wide by design and lying ones 36, so this shows that the image was
    // resized on its way to the centre.
    EXPECT_EQ(centre.Width(), ScaledX(36));
    EXPECT_EQ(Data.LastDiscarder, 0);
}

TEST_F(TimeoutAi, AReplyAlreadySentStillDiscardsOnTheOwnTurn)
{
    Hand({B(1), B(2), B(3), East, D(9), D(1), D(2), D(3), 0x13, 0x13, 0x13, 0x14, 0x14, 0x14});
    Offer(ClaimChi | ClaimPass);
    // With the reply marked as sent, the pass must not go out again, but the turn still needs its
    // discard.
    Data.ReplySent = true;
    Data.ReplyState = 3;
    TimeoutActAi();
    EXPECT_EQ(Frames(), std::vector<Sent>{Discard(East)});
}

TEST_F(TimeoutAi, AHandOfWildTilesAndRedDragonsDiscardsItsLastTile)
{
    Data.WildTile = D(7);
    // Every tile is one the choice normally passes over, so it falls back to the last slot, a wild
    // tile.
    Hand({Red, D(7), Red, D(7), Red, D(7), Red, D(7), D(7), D(7), D(7), D(7), D(7), D(7)});
    TimeOut(ClaimPass);
    EXPECT_EQ(Frames(), (std::vector<Sent>{Pass(), Discard(D(7))}));
}

TEST_F(TimeoutAi, TheMainLoopRunsItOnlyWhileAutoPlayIsSet)
{
    Hand({B(1), B(2), B(3), East, D(9), D(1), D(2), D(3), 0x13, 0x13, 0x13, 0x14, 0x14, 0x14});
    Data.AutoPlay = true;
    // The reply state is not touched here; the timer has to bring it to the timeout by itself.
    Offer(ClaimPass);
    // The 8-second countdown: 20 ticks a second.
    for (int i = 0; i < 20 * 9; ++i)
        MainForm_TimerBong_Timer();
    EXPECT_EQ(Frames(), (std::vector<Sent>{Pass(), Discard(East)}));
}

} // namespace
} // namespace jc
