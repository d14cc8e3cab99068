// The reply time-out acting for an idle player: buttons off the table, the
// pass, and the discard of the last concealed tile on the own turn.
#include <gtest/gtest.h>

#include <vector>

#include "connection/main_loop.h"
#include "play/hand_fixture.h"
#include "play/play_fixture.h"
#include "play/timeout_action.h"
#include "table/table_fixture.h"

namespace jc {
namespace {

using test::BothScales;

using test::Pass;
using test::Sent;
using test::SentFrames;

Sent DiscardOf(int tile) { return test::Discard(tile); }

class Timeout : public BothScales {
protected:
    void SetUp() override
    {
        BothScales::SetUp();
        Data.SeatRec[0].SeatBit = 1;
        Data.ReplyState = 3;
        Data.ReplySent = false;
        MainFormWindow& f = MainForm();
        // An offer on the table: every button shown with its offered picture.
        for (int i = 0; i <= 4; ++i) {
            LoadResourcePicture(f.Operation(i), OperationPics[static_cast<size_t>(3 * i + 1)]);
            f.Operation(i).SetEnabled(true);
            f.Operation(i).SetVisible(true);
            f.Gang(i).SetEnabled(true);
            f.Gang(i).SetVisible(true);
        }
        for (int i = 0; i <= 5; ++i) {
            f.Chi(i).SetEnabled(true);
            f.Chi(i).SetVisible(true);
        }
    }

    // count concealed tiles from slot first, the last one tile last.
    void Hold(int first, int count, int last = 0x47)
    {
        SeatState& own = Data.SeatRec[0];
        own.FirstConcealed = static_cast<std::int16_t>(first);
        own.ConcealedCount = static_cast<std::int16_t>(count);
        for (int s = first; s < first + count; ++s) {
            TileEntry& e = own.Hand[static_cast<size_t>(s)];
            e.SlotKind = SlotConcealed;
            e.Tile = static_cast<std::int16_t>(s == first + count - 1 ? last : 0x21 + s % 9);
            e.Img = static_cast<std::int16_t>(40 + s);
            SetTilePicture(e.Img, 144 + TileIndex(e.Tile));
            MainForm().MJ_Image(e.Img).SetBounds(X(19) + 48.0f * s, Y(564), X(48), Y(71));
        }
    }
};

TEST_P(Timeout, EveryClaimAndChoiceButtonLeavesTheTable)
{
    Hold(4, 13);
    TimeoutActDefault();
    MainFormWindow& f = MainForm();
    for (int i = 0; i <= 4; ++i) {
        EXPECT_FALSE(f.Operation(i).Visible()) << i;
        EXPECT_FALSE(f.Operation(i).Enabled()) << i;
        EXPECT_EQ(f.Operation(i).PictureId(), OperationPics[static_cast<size_t>(3 * i)].toInt()) << i;
        EXPECT_FALSE(f.Gang(i).Visible()) << i;
        EXPECT_FALSE(f.Gang(i).Enabled()) << i;
    }
    for (int i = 0; i <= 5; ++i) {
        EXPECT_FALSE(f.Chi(i).Visible()) << i;
        EXPECT_FALSE(f.Chi(i).Enabled()) << i;
    }
}

TEST_P(Timeout, WhatIsSentForEachHandAndAnswer)
{
    const struct {
        const char* name;
        int first, count;
        bool replySent;
        std::vector<Sent> frames;
        int discardSlot;
    } cases[] = {
        {"another seat's discard", 4, 13, false, {Pass()}, -1},
        {"the own turn after a draw", 4, 14, false, {Pass(), DiscardOf(0x47)}, 17},
        {"an answer already sent", 4, 14, true, {DiscardOf(0x47)}, 17},
        {"an answer sent, nothing to discard", 7, 10, true, {}, -1},
        {"two tiles after four melds", 16, 2, false, {Pass(), DiscardOf(0x47)}, 17},
        {"five tiles after three melds", 13, 5, false, {Pass(), DiscardOf(0x47)}, 17},
        {"a lone tile after four melds", 16, 1, false, {Pass()}, -1},
    };
    for (const auto& c : cases) {
        SetUp();
        Hold(c.first, c.count);
        Data.ReplySent = c.replySent;
        Data.MayDiscard = true;
        EXPECT_EQ(TimeoutDiscardSlot(), c.discardSlot) << c.name;
        TimeoutActDefault();
        EXPECT_EQ(SentFrames(), c.frames) << c.name;
        EXPECT_TRUE(Data.ReplySent) << c.name;
        const bool discarded = c.discardSlot >= 0;
        EXPECT_EQ(Data.SeatRec[0].ConcealedCount, c.count - (discarded ? 1 : 0)) << c.name;
        EXPECT_EQ(Data.MayDiscard, !discarded) << c.name;
        // A second expiry without a new offer sends nothing more.
        TimeoutActDefault();
        EXPECT_EQ(SentFrames(), c.frames) << c.name;
    }
}

TEST_P(Timeout, TheDiscardLiesFaceUpInTheCentreOfTheTable)
{
    Hold(4, 14, 0x83);
    Data.LastDiscarder = 2;
    const TileEntry before = Data.SeatRec[0].Hand[17];
    MainForm().MJ_Image(before.Img).BringToFront();
    TimeoutActDefault();

    MainFormWindow& f = MainForm();
    const Image& img = f.MJ_Image(before.Img);
    const float w = std::nearbyint(X(36)), h = std::nearbyint(Y(50));
    EXPECT_EQ(Data.TileW[0], w);
    EXPECT_EQ(Data.TileH[0], h);
    EXPECT_EQ(img.Width(), w);
    EXPECT_EQ(img.Height(), h);
    EXPECT_FLOAT_EQ(img.Left(), (f.Pic1->Width() - w) / 2);
    EXPECT_FLOAT_EQ(img.Top(), (f.Pic1->Height() - h) / 2);
    EXPECT_TRUE(img.Visible());
    EXPECT_EQ(img.PictureId(), 201 + TileIndex(0x83));
    EXPECT_EQ(img.StackIndex(), 0);
    EXPECT_EQ(Data.LastDiscardImage, before.Img);
    EXPECT_EQ(Data.LastDiscarder, 0);
    // The slot keeps its entry beyond the concealed count; nothing else moves.
    const TileEntry after = Data.SeatRec[0].Hand[17];
    EXPECT_EQ(after.Tile, before.Tile);
    EXPECT_EQ(after.Img, before.Img);
    EXPECT_EQ(f.MJ_Image(Data.SeatRec[0].Hand[16].Img).Left(), X(19) + 48.0f * 16);
}

TEST_P(Timeout, AHandBeyondItsSlotsIsARunTimeError)
{
    Hold(4, 14);
    Data.SeatRec[0].FirstConcealed = 6;
    EXPECT_THROW(TimeoutActDefault(), RuntimeError);
}

// The reply countdown's last second runs the time-out.
TEST_P(Timeout, RunsWhenTheReplyCountdownRunsOut)
{
    Hold(4, 14);
    Data.ReplyState = 0;
    Data.Countdown = 1;
    Data.ReplyWait = true;
    Data.ReplyTicks = 0;
    for (int tick = 0; tick < 20; ++tick)
        MainForm_TimerBong_Timer();
    EXPECT_EQ(SentFrames(), (std::vector<Sent>{Pass(), DiscardOf(0x47)}));
    EXPECT_EQ(Data.ReplyState, 3);
    EXPECT_FALSE(Data.ReplyWait);
}

JC_BOTH_SCALES(Timeout);

// An own turn nobody plays, from the server's offer to the next seat's draw:
// the countdown's 8 seconds, the time-out's frames, the server's broadcast
// of the discard, and the tile laid into the own river.
class IdleTurn : public test::HandTable {};

TEST_F(IdleTurn, TheOfferTimesOutAndTheDrawnTileGoesToTheRiver)
{
    StartHand(0);
    DealAll(0);
    SeatState& own = Data.SeatRec[0];
    ASSERT_EQ(own.ConcealedCount, 14);
    const TileEntry last = own.Hand[static_cast<size_t>(own.FirstConcealed + 13)];
    test::Deliver(test::ServerFrame(MsgClaimOptions, Bit(0), {2, 0, 0, 0}));
    ASSERT_TRUE(Data.ReplyWait);

    // Seven seconds leave the turn open; the eighth answers it.
    for (int tick = 0; tick < 7 * 20; ++tick)
        MainForm_TimerBong_Timer();
    EXPECT_EQ(Data.ReplyState, 0);
    EXPECT_EQ(own.ConcealedCount, 14);
    for (int tick = 0; tick < 20; ++tick)
        MainForm_TimerBong_Timer();
    EXPECT_EQ(Data.ReplyState, 3);
    EXPECT_EQ(own.ConcealedCount, 13);
    std::vector<Sent> sent;
    for (const Sent& f : SentFrames())
        if (f.code == MsgClaim || f.code == MsgDiscard)
            sent.push_back(f);
    EXPECT_EQ(sent, (std::vector<Sent>{Pass(), DiscardOf(last.Tile)}));
    const Image& img = Img(last.Img);
    const float centreLeft = (MainForm().Pic1->Width() - 36) / 2;
    EXPECT_FLOAT_EQ(img.Left(), centreLeft);

    // The broadcast leaves the own tile where it lies; the next draw moves it.
    test::Deliver(test::ServerFrame(MsgDiscard, Bit(0), {0, 0, 0, last.Tile}));
    EXPECT_EQ(Data.LastDiscardImage, last.Img);
    EXPECT_FLOAT_EQ(img.Left(), centreLeft);
    Draw(3);
    EXPECT_FLOAT_EQ(img.Left(), 358);
    EXPECT_FLOAT_EQ(img.Top(), 438);
}

// With the table hidden by the boss key the turn time is 0: the first second
// of the countdown answers.
TEST_F(IdleTurn, ATurnTimeOfZeroAnswersAfterOneSecond)
{
    StartHand(0);
    DealAll(0);
    Data.TurnTime = 0;
    test::Deliver(test::ServerFrame(MsgClaimOptions, Bit(0), {2, 0, 0, 0}));
    for (int tick = 0; tick < 19; ++tick)
        MainForm_TimerBong_Timer();
    EXPECT_EQ(Data.ReplyState, 0);
    MainForm_TimerBong_Timer();
    EXPECT_EQ(Data.ReplyState, 3);
    EXPECT_EQ(Data.SeatRec[0].ConcealedCount, 13);
    EXPECT_EQ(SentFrames().back().code, MsgDiscard);
}

} // namespace
} // namespace jc
