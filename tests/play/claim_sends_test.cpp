// Finding the tiles of an offered claim, the choice buttons and countdown,
// and the claim frames with the meld slots they prepare.
#include <gtest/gtest.h>

#include "play/claim_sends.h"
#include "play/play_fixture.h"
#include "shell/main_form.h"

namespace jc::test {
namespace {

// The tests here share one sequence: Hand, Discarded and Offer set up the table, then a button
// click or a direct call to a sender acts, and Frames reads back what was sent. Tests that send
// more than once set Data.SendWritePos back to 0 in between, so that the next comparison holds
// only the new frames.
class ClaimSends : public PlayTest {};

// Each pair of adjacent entries in ChiChoice is one way to complete the chi, given as slot numbers
// counted from 4. In the first case W3, W4, W6, W7 lie in slots 5 to 8, so a claimed W5 gives 3-4
// (5, 6), 4-6 (6, 7) and 6-7 (7, 8).
TEST_F(ClaimSends, ChiOptionsUseTheLastTileOfEachRankInTheSortedRun)
{
    struct Case {
        const char* what;
        std::vector<int> hand;  // sorted
        int claimed;
        // Slot numbers in flat pairs. The function returns the number of entries, so three options
        // make 6.
        std::vector<int> want;
    };
    const Case cases[] = {
        {"5 with 3, 4, 6, 7", {D(2), W(3), W(4), W(6), W(7), B(1)}, W(5), {5, 6, 6, 7, 7, 8}},
        {"two 4s", {W(3), W(4), W(4), W(6)}, W(5), {4, 6, 6, 7}},
        {"claimed 1", {W(2), W(3), W(4)}, W(1), {4, 5}},
        {"claimed 9", {W(6), W(7), W(8)}, W(9), {5, 6}},
        {"one tile of the suit", {D(4), W(6), B(4)}, W(5), {}},
        {"no tile of the suit", {D(4), D(6)}, W(5), {}},
        {"honours are searched like a suit", {0x11, 0x12, 0x13}, 0x14, {5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRound();
        nextImage = 0;
        SeatState& seat = Data.SeatRec[0];
        // The tiles go straight into the slots in the order given, because the search relies on a
        // sorted run.
        for (size_t i = 0; i < c.hand.size(); ++i)
            seat.Hand[4 + i].Tile = static_cast<std::int16_t>(c.hand[i]);
        seat.ConcealedCount = static_cast<std::int16_t>(c.hand.size());
        const int n = FindChiOptions(static_cast<std::int16_t>(c.claimed));
        // A wrong count has to stop the test here, since the loop below indexes want up to n.
        ASSERT_EQ(n, static_cast<int>(c.want.size()));
        for (int k = 0; k < n; ++k)
            EXPECT_EQ(Data.ChiChoice[k], c.want[static_cast<size_t>(k)]) << k;
    }
}

// The hand is given out of order, yet the buttons must show the pairs by ascending rank: 3-4, 4-6,
// 6-7. With more than one option the click sends nothing and waits for a second choice.
TEST_F(ClaimSends, SeveralChiOptionsShowSixButtonsInThreeRowsAndTheHalfCountdown)
{
    MainFormWindow& f = MainForm();
    Hand({W(3), W(6), W(4), W(7)});
    Discarded(W(5));
    Offer(ClaimPass | ClaimChi);
    Data.TurnTime = 9;
    MainForm_Operation_Click(ButtonChi);

    EXPECT_TRUE(Frames().empty());
    // The choice buttons are hand tiles at four fifths of their size.
    const float h = ScaledY(78) * 0.8f, w = ScaledX(48) * 0.8f;
    const int tiles[6] = {W(3), W(4), W(4), W(6), W(6), W(7)};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const Image& b = f.Chi(k);
        EXPECT_TRUE(b.Visible());
        EXPECT_TRUE(b.Enabled());
        EXPECT_FLOAT_EQ(b.Height(), h);
        EXPECT_FLOAT_EQ(b.Width(), w);
        // Integer division puts two buttons in a row: 0 and 1 level with the operation buttons, 2
        // and 3 one row up, 4 and 5 two rows up. The step is only 0.8 of the height, so the rows
        // overlap.
        EXPECT_FLOAT_EQ(b.Top(), f.Operation(0).Top() - static_cast<float>(k / 2) * h * 0.8f);
        EXPECT_FLOAT_EQ(b.Left(), f.Operation(1).Left() + static_cast<float>(k % 2) * w);
        EXPECT_EQ(b.PictureId(), 201 + 144 + TileIndex(tiles[k]));
    }
    EXPECT_TRUE(f.Operation(ButtonChi).Visible());
    for (int k = 1; k < 5; ++k)
        EXPECT_FALSE(f.Operation(k).Visible());
    // Half the turn time in whole seconds: 9 / 2 gives 4.
    EXPECT_EQ(Data.Countdown, 4);
    EXPECT_TRUE(Data.ReplyWait);
    EXPECT_EQ(Data.ReplyTicks, 0);
    EXPECT_EQ(f.Number->Caption(), QStringLiteral("4"));
    EXPECT_EQ(f.Number->ForeColorNumber(), 0xFF00);
    EXPECT_TRUE(f.Number->Visible());
    EXPECT_TRUE(f.Time_Img->Visible());
    // The number has to be stacked above the clock picture, or the picture would cover it.
    EXPECT_GT(f.Number->StackIndex(), f.Time_Img->StackIndex());
}

// With a single pair there is nothing to choose, so the click itself sends the claim and no
// buttons or countdown appear. The frame names the two hand tiles in ascending order and the
// discard last.
TEST_F(ClaimSends, OneChiOptionIsSentAtOnce)
{
    MainFormWindow& f = MainForm();
    Hand({B(4), B(3), D(7)});
    Discarded(B(5));
    Offer(ClaimPass | ClaimChi);
    MainForm_Operation_Click(ButtonChi);
    EXPECT_EQ(Frames(), (std::vector<Sent>{Claim(ClaimChi, 0x2023, 0x2024, 0x2025)}));
    EXPECT_FALSE(f.Operation(ButtonChi).Visible());
    EXPECT_FALSE(Data.ReplyWait);
    EXPECT_FALSE(f.Number->Visible());
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(f.Chi(k).Visible());
}

// Finding no pair is not an answer: nothing is sent and the reply stays open with a countdown.
// Turn times 9 and 8 both give 4, while 1 and 0 give a countdown of 0 that still waits.
TEST_F(ClaimSends, NoOptionStillRunsTheCountdownAndTheTurnTimeIsHalved)
{
    MainFormWindow& f = MainForm();
    for (int turn : {9, 8, 1, 0}) {
        SCOPED_TRACE(turn);
        ResetRound();
        nextImage = 0;
        Hand({D(1), D(9), B(2)});
        Discarded(W(5));
        Offer(ClaimPass | ClaimChi);
        Data.TurnTime = static_cast<std::int16_t>(turn);
        MainForm_Operation_Click(ButtonChi);
        EXPECT_EQ(Data.Countdown, turn / 2);
        EXPECT_TRUE(Data.ReplyWait);
        EXPECT_FALSE(f.Chi(0).Visible());
    }
    EXPECT_TRUE(Frames().empty());
}

// A sender copies the claimed tiles into the next free meld slots and sends the frame, but leaves
// the hand itself alone. With one peng in slots 1 to 3 MeldEnd is 6, so the new meld goes into
// slots 4 to 6.
TEST_F(ClaimSends, TheSendersPrepareTheNextMeldAndSendTheClaim)
{
    struct Case {
        const char* what;
        void (*send)();
        Sent frame;
        std::int16_t kind;
        std::array<int, 3> tiles;  // of the meld slots ME - 2 .. ME
        // The picture numbers tell equal tiles apart: SendPeng takes the first two W4 (3, 4) plus
        // the discard (9), SendMingGang(8) takes three from slot 8 on (4, 5, 6). A value of -1
        // marks a slot that is not checked, as an added kong fills only the first one.
        std::array<int, 3> images;
    };
    // The hand: W4 W4 W4 W4 B2 B3 in slots 7..12 (images 3..8), the discard
    // B4 (image 9), a peng of D7 in slots 1..3 (images 0..2).
    const Case cases[] = {
        {"chi", [] { SendChi(11, 12); }, Claim(ClaimChi, 0x2022, 0x2023, 0x2024), SlotChi, {B(2), B(3), B(4)},
         {7, 8, 9}},
        {"peng", [] { SendPeng(W(4)); }, Claim(ClaimPeng, 0x2044, 0x2044, 0x2044), SlotPeng, {W(4), W(4), W(4)},
         {3, 4, 9}},
        {"exposed kong", [] { SendMingGang(8); }, Claim(ClaimMingGang, 0x2044, 0x2044, 0x2044),
         SlotExposedKong, {W(4), W(4), W(4)}, {4, 5, 6}},
        {"concealed kong", [] { SendAnGang(7); }, Claim(ClaimAnGang, 0x2044, 0x2044, 0x2044),
         SlotConcealedKong, {W(4), W(4), W(4)}, {3, 4, 5}},
        {"added kong", [] { SendAddGang(10); }, Claim(ClaimAddGang, 0, 0, 0x2044), SlotAddedKong,
         {W(4), 0, 0}, {6, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRound();
        nextImage = 0;
        Data.SendWritePos = 0;
        // Cleared for each case, so that the flag found set afterwards comes from this send.
        Data.ReplySent = false;
        // The peng has to be laid before the hand, since the slot and image numbers in the table
        // above count from it.
        PengMeld(D(7));
        Hand({W(4), W(4), W(4), W(4), B(2), B(3)});
        Discarded(B(4));
        c.send();
        EXPECT_EQ(Frames(), (std::vector<Sent>{c.frame}));
        EXPECT_TRUE(Data.ReplySent);
        const SeatState& seat = Data.SeatRec[0];
        EXPECT_EQ(seat.Hand[4].SlotKind, c.kind);
        for (int k = 0; k < 3; ++k) {
            if (c.images[k] < 0)
                continue;
            EXPECT_EQ(seat.Hand[4 + k].Tile, c.tiles[k]) << k;
            EXPECT_EQ(seat.Hand[4 + k].Img, c.images[k]) << k;
            EXPECT_EQ(seat.Hand[4 + k].SlotKind, c.kind) << k;
        }
        // The concealed tiles and the counters wait for the server's claim.
        EXPECT_EQ(seat.ConcealedCount, 6);
        EXPECT_EQ(seat.FirstConcealed, 7);
        EXPECT_EQ(seat.MeldEnd, 6);
        // The first W4 is still in its slot even where it was also copied into the meld.
        EXPECT_EQ(seat.Hand[7].Tile, W(4));
        EXPECT_EQ(seat.Hand[1].SlotKind, SlotPeng);
    }

    Data.SendWritePos = 0;
    Data.ReplySent = false;
    // A win names no tiles, and unlike the other senders it leaves ReplySent unset.
    SendWin();
    EXPECT_EQ(Frames(), (std::vector<Sent>{Claim(ClaimWin, 0, 0, 0)}));
    EXPECT_FALSE(Data.ReplySent);
}

// The options come in a fixed order, added, exposed, concealed, whatever their slots: all three
// kinds together give 14, 15, 10. Each option names the first slot of its run, and GangChoice
// holds the same slots for the buttons.
TEST_F(ClaimSends, KongOptionsFollowTheOfferedKinds)
{
    PengMeld(W(5));
    PengMeld(B(9));
    // Slots 10..17: D1 D1 D1 D1 W5 W7 W7 W7.
    Hand({D(1), D(1), D(1), D(1), W(5), W(7), W(7), W(7)});
    Data.LastDiscardTile = W(7);
    struct Case {
        int kinds;
        std::vector<GangOption> options;
    };
    const Case cases[] = {
        // B9 has no fourth tile in the hand: no added kong for it.
        {ClaimAddGang, {{14, ClaimAddGang}}},
        {ClaimMingGang, {{15, ClaimMingGang}}},
        {ClaimAnGang, {{10, ClaimAnGang}}},
        {ClaimAddGang | ClaimMingGang | ClaimAnGang,
         {{14, ClaimAddGang}, {15, ClaimMingGang}, {10, ClaimAnGang}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        Data.KongKinds = static_cast<std::int16_t>(c.kinds);
        const std::vector<GangOption> got = FindGangOptions();
        ASSERT_EQ(got.size(), c.options.size());
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].slot, c.options[k].slot);
            EXPECT_EQ(got[k].kind, c.options[k].kind);
            EXPECT_EQ(Data.GangChoice[k], c.options[k].slot);
        }
    }
    // Only the first run of three equal to the discard counts.
    ResetRound();
    nextImage = 0;
    Hand({W(7), W(7), W(7), W(7)});
    Data.KongKinds = ClaimMingGang;
    // Four W7 contain a run of three from the first tile and another from the second, but only one
    // option may result.
    EXPECT_EQ(FindGangOptions().size(), 1u);
}

// The number of kongs actually found decides, not the number of kinds offered. Three D1 with a D1
// discarded make an exposed kong but no concealed one, so the claim goes out at once.
TEST_F(ClaimSends, OneKongOptionIsSentByItsKindAndSeveralShowButtons)
{
    MainFormWindow& f = MainForm();
    Hand({D(1), D(1), D(1), W(3), W(4), B(5), B(5)});
    Discarded(D(1));
    // Exposed and concealed bits, only the exposed kong exists.
    Offer(ClaimPass | ClaimMingGang | ClaimAnGang);
    MainForm_Operation_Click(ButtonKong);
    EXPECT_EQ(Frames(), (std::vector<Sent>{Claim(ClaimMingGang, 0x2081, 0x2081, 0x2081)}));
    EXPECT_FALSE(f.Operation(ButtonKong).Visible());
    EXPECT_FALSE(f.Gang(0).Visible());

    // Two concealed kongs: buttons above one another at the win button's left.
    ResetRound();
    nextImage = 0;
    Data.SendWritePos = 0;
    Hand({D(1), D(1), D(1), D(1), W(3), B(5), B(5), B(5), B(5), B(6), B(7)});
    Offer(ClaimPass | ClaimAnGang);
    Data.TurnTime = 9;
    MainForm_Operation_Click(ButtonKong);
    EXPECT_TRUE(Frames().empty());
    const float h = ScaledY(78) * 0.8f;
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(f.Gang(k).Visible());
        EXPECT_FLOAT_EQ(f.Gang(k).Top(), f.Operation(0).Top() - static_cast<float>(k) * h * 0.8f);
        // Unlike the chi pairs, a kong needs one button per option, so they all stand in a single
        // column.
        EXPECT_FLOAT_EQ(f.Gang(k).Left(), f.Operation(3).Left());
        EXPECT_FLOAT_EQ(f.Gang(k).Width(), ScaledX(48) * 0.8f);
    }
    EXPECT_EQ(f.Gang(0).PictureId(), 201 + 144 + TileIndex(D(1)));
    EXPECT_EQ(f.Gang(1).PictureId(), 201 + 144 + TileIndex(B(5)));
    EXPECT_FALSE(f.Gang(2).Visible());
    EXPECT_TRUE(f.Operation(ButtonKong).Visible());
    for (int k : {0, 1, 3, 4})
        EXPECT_FALSE(f.Operation(k).Visible());
    EXPECT_EQ(Data.Countdown, 4);
    EXPECT_TRUE(Data.ReplyWait);
}

// The same two concealed kongs that bring up buttons after a click are settled here by ReplyState
// 3: the first is sent and no wait begins.
TEST_F(ClaimSends, TheComputerTimeOutSendsTheFirstKongWithoutButtons)
{
    MainFormWindow& f = MainForm();
    Hand({D(1), D(1), D(1), D(1), W(3), B(5), B(5), B(5), B(5), B(6), B(7)});
    Data.KongKinds = ClaimAnGang;
    Data.ReplyState = 3;
    Data.ReplyWait = false;
    ShowGangChoices();
    EXPECT_EQ(Frames(), (std::vector<Sent>{Claim(ClaimAnGang, 0x2081, 0x2081, 0x2081)}));
    EXPECT_FALSE(f.Gang(0).Visible());
    EXPECT_FALSE(Data.ReplyWait);
    // With no option nothing is sent.
    Data.SendWritePos = 0;
    Data.KongKinds = ClaimAddGang;
    ShowGangChoices();
    EXPECT_TRUE(Frames().empty());
}

// An unusable peng is answered with a pass, whereas chi and kong without an option send nothing.
TEST_F(ClaimSends, BadOffersSendNothingTheyDidNotAllow)
{
    MainFormWindow& f = MainForm();
    // An offer before any tile is dealt: the peng finds no pair and declines.
    Discarded(W(5));
    Offer(ClaimPass | ClaimPeng | ClaimChi | 2);
    Click(f.Operation(ButtonPeng));
    EXPECT_EQ(Frames(), (std::vector<Sent>{Pass()}));
    Data.SendWritePos = 0;
    Offer(ClaimChi);
    Click(f.Operation(ButtonChi));
    Offer(ClaimMingGang | ClaimAnGang | ClaimAddGang);
    Click(f.Operation(ButtonKong));
    EXPECT_TRUE(Frames().empty());

    // Bit 1 has no button: only the offered ones answer.
    Hand({D(1), D(2), W(4)});
    Offer(2 | ClaimWin);
    // The handler is called directly, past the buttons, so it must itself ignore a choice that was
    // not offered.
    for (int k : {ButtonChi, ButtonPeng, ButtonKong, ButtonPass})
        MainForm_Operation_Click(k);
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(Data.ReplyState, 0);

    // A chi offer on an honour: searched like a suit, nothing breaks.
    ResetRound();
    nextImage = 0;
    Hand({0x11, 0x13, B(2)});
    Discarded(0x12);
    Offer(ClaimPass | ClaimChi);
    EXPECT_FALSE(Ends([] { MainForm_Operation_Click(ButtonChi); }));
    // The discard goes last even when its rank lies between the two hand tiles.
    EXPECT_EQ(Frames(), (std::vector<Sent>{Claim(ClaimChi, 0x2011, 0x2013, 0x2012)}));
}

// W4 is 0x44, so 0x4C falls in the same suit with rank 12, beyond 9. The search must end in the
// error path before a frame is written.
TEST_F(ClaimSends, ATileRankOutsideTheSuitTakesTheErrorPath)
{
    Hand({W(3), 0x4C, W(4)});
    Discarded(W(5));
    Offer(ClaimPass | ClaimChi);
    EXPECT_TRUE(Ends([] { MainForm_Operation_Click(ButtonChi); }));
    EXPECT_TRUE(Frames().empty());
    // 0xF120 is SC_RESTORE, the window command expected on this path.
    EXPECT_GE(lobby.SysCommands(0xF120), 1);
}

} // namespace
} // namespace jc::test
