// The table input through the real controls: hovering and clicking the own
// tiles, the claim buttons and the choice buttons.
#include <gtest/gtest.h>

#include <functional>

#include "connection/main_loop.h"
#include "play/claim_sends.h"
#include "play/hand_fixture.h"
#include "play/play_fixture.h"
#include "shell/main_form.h"

namespace jc::test {
namespace {

class TableInput : public PlayTest {};

// Runs the main loop for the given seconds of 50 ms ticks.
void RunSeconds(int seconds)
{
    for (int i = 0; i < seconds * 20; ++i)
        MainForm_TimerBong_Timer();
}

TEST_F(TableInput, HoverRaisesTheOwnTileUnderThePointerAndLowersTheOtherOne)
{
    Hand({D(1), D(2), D(3), W(5)});
    const float y = Data.SeatRec[0].HandY;
    MoveOver(TileImage(5));
    EXPECT_EQ(TileImage(5).Top(), y - 10);
    EXPECT_TRUE(TileImage(5).HandCursor());
    EXPECT_EQ(TileImage(5).Left(), 19 + 48 * 5);

    MoveOver(TileImage(7));
    EXPECT_EQ(TileImage(7).Top(), y - 10);
    EXPECT_EQ(TileImage(5).Top(), y);
    // A raised tile stays where it is while the pointer moves on it.
    MoveOver(TileImage(7));
    EXPECT_EQ(TileImage(7).Top(), y - 10);
}

TEST_F(TableInput, HoverRaisesNothingOffTheOwnConcealedTiles)
{
    struct Case {
        const char* what;
        bool spectating, locked, meldTile;
    };
    for (const Case& c : {Case{"meld tile", false, true, true}, Case{"spectating", true, true, false},
                          Case{"start button unlocked", false, false, false}}) {
        SCOPED_TRACE(c.what);
        ResetRound();
        nextImage = 0;
        PengMeld(B(2));
        Hand({D(1), D(2), D(3), W(5)});
        Data.Spectating = c.spectating;
        Data.AnNiuLocked[2] = c.locked;
        Image& img = c.meldTile ? TileImage(1) : TileImage(8);
        img.SetHandCursor(true);
        const float top = img.Top();
        MoveOver(img);
        EXPECT_EQ(img.Top(), top);
        EXPECT_FALSE(img.HandCursor());
    }
    // Another seat's tile in the centre.
    Data.Spectating = false;
    Data.AnNiuLocked[2] = true;
    Discarded(W(3));
    Image& other = MainForm().MJ_Image(Data.LastDiscardImage);
    other.SetBounds(494, 366, 36, 50);
    other.BringToFront();
    const float top = other.Top();
    MoveOver(other);
    EXPECT_EQ(other.Top(), top);
    EXPECT_FALSE(other.HandCursor());
}

class DiscardClick : public PlayTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        if (GetParam() < 1) {
            UseSmallLayout();
            Prepare();
        }
    }
};

TEST_P(DiscardClick, SendsTheTileAndLaysItInTheCentre)
{
    MainFormWindow& f = MainForm();
    Hand({D(1), D(2), D(3), W(4), W(5), W(6), W(7), B(1), B(1), B(1), B(5), B(6), B(8), 0x15});
    Data.MayDiscard = true;
    Data.ReplySent = true;  // nothing open: the own draw
    Data.ReplyWait = true;
    const Image& tile = TileImage(8);  // W(5), slot 8
    const int img = Data.SeatRec[0].Hand[8].Img;
    const float w = tile.Width(), h = tile.Height();
    MoveOver(tile);
    Click(tile);

    EXPECT_EQ(Frames(), (std::vector<Sent>{Discard(W(5))}));
    EXPECT_EQ(Data.LastDiscardImage, img);
    EXPECT_EQ(Data.LastDiscarder, 0);
    // Centred by its standing size, then laid down at the lying size, behind
    // every other tile.
    const Image& centre = f.MJ_Image(img);
    EXPECT_FLOAT_EQ(centre.Left(), (f.Pic1->Width() - w) / 2);
    EXPECT_FLOAT_EQ(centre.Top(), (f.Pic1->Height() - h) / 2);
    EXPECT_EQ(centre.Width(), ScaledX(36));
    EXPECT_EQ(centre.Height(), ScaledY(50));
    EXPECT_EQ(centre.PictureId(), 201 + TileIndex(W(5)));
    EXPECT_EQ(centre.StackIndex(), 0);

    // The later tiles close the gap at the standing size.
    const SeatState& seat = Data.SeatRec[0];
    EXPECT_EQ(seat.ConcealedCount, 13);
    EXPECT_EQ(FindOwnHandSlot(img), -1);
    const int expected[13] = {D(1), D(2), D(3), W(4), W(6), W(7), B(1), B(1), B(1), B(5), B(6), B(8), 0x15};
    for (int s = 4; s < 17; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(seat.Hand[s].Tile, expected[s - 4]);
        if (s >= 8) {
            EXPECT_FLOAT_EQ(TileImage(s).Left(), seat.HandX + s * ScaledX(48));
            EXPECT_EQ(TileImage(s).Top(), seat.HandY);
        }
    }
    EXPECT_EQ(Data.TileW[0], ScaledX(48));
    EXPECT_FALSE(Data.MayDiscard);
    EXPECT_FALSE(Data.ReplyWait);
    EXPECT_EQ(Data.ReplyState, 2);
    EXPECT_FALSE(f.Number->Visible());
}

JC_BOTH_SCALES(DiscardClick);

TEST_F(TableInput, ADiscardWhileAnOfferIsOpenSendsThePassFirst)
{
    MainFormWindow& f = MainForm();
    Hand({D(1), D(2), D(3), W(4), W(4)});
    Offer(ClaimPass | ClaimAnGang | ClaimWin);
    ASSERT_TRUE(Data.MayDiscard);
    Click(TileImage(4));
    EXPECT_EQ(Frames(), (std::vector<Sent>{Pass(), Discard(D(1))}));
    EXPECT_TRUE(Data.ReplySent);
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(f.Operation(k).Visible());
        EXPECT_FALSE(f.Operation(k).Enabled());
        EXPECT_EQ(f.Operation(k).PictureId(), f.Operation(k).HasPicture() ? OperationPics[3 * k].toInt() : -1);
    }
    // The claim buttons are gone and a second click finds MayDiscard clear.
    Click(TileImage(4));
    EXPECT_EQ(Frames().size(), 2u);
    EXPECT_EQ(Data.SeatRec[0].ConcealedCount, 4);
}

TEST_F(TableInput, AClickThatMayNotDiscardSendsAndMovesNothing)
{
    struct Case {
        const char* what;
        bool mayDiscard;
        int replyState;
        int slot;  // clicked; 1 is a meld tile
    };
    for (const Case& c : {Case{"MayDiscard clear", false, 0, 8}, Case{"after the time-out", true, 3, 8},
                          Case{"meld tile", true, 0, 1}}) {
        SCOPED_TRACE(c.what);
        ResetRound();
        Data.SendWritePos = 0;
        nextImage = 0;
        PengMeld(B(2));
        Hand({D(1), D(2), W(4), W(4), W(5)});
        Data.MayDiscard = c.mayDiscard;
        Data.ReplyState = static_cast<std::int16_t>(c.replyState);
        Image& img = TileImage(c.slot);
        const QRectF before(img.Left(), img.Top(), img.Width(), img.Height());
        Click(img);
        EXPECT_TRUE(Frames().empty());
        EXPECT_EQ(QRectF(img.Left(), img.Top(), img.Width(), img.Height()), before);
        EXPECT_EQ(Data.SeatRec[0].ConcealedCount, 5);
        EXPECT_EQ(Data.LastDiscardImage, -1);
    }
}

// Mended: a click let through by a stale MayDiscard when the hand holds no
// tile to discard took the tile out of the hand although no discard went out.
TEST_F(TableInput, OnlyADiscardThatIsSentLeavesTheHand)
{
    Hand({D(1), D(2), D(3), W(4)});  // 4 tiles: nothing to discard
    Data.MayDiscard = true;
    Data.ReplySent = true;
    Image& img = TileImage(5);
    const QRectF before(img.Left(), img.Top(), img.Width(), img.Height());
    const int picture = img.PictureId();
    Click(img);
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(Data.SeatRec[0].ConcealedCount, 4);
    EXPECT_EQ(Data.SeatRec[0].Hand[5].Tile, D(2));
    EXPECT_EQ(FindOwnHandSlot(Data.SeatRec[0].Hand[5].Img), 5);
    EXPECT_EQ(QRectF(img.Left(), img.Top(), img.Width(), img.Height()), before);
    EXPECT_EQ(img.PictureId(), picture);
    EXPECT_EQ(Data.LastDiscardImage, -1);
}

TEST_F(TableInput, ClaimButtonsSendTheirClaimOncePerOffer)
{
    MainFormWindow& f = MainForm();
    Hand({D(1), D(2), W(4), W(4), W(7), W(8), W(9), B(3), B(3), B(4), B(6), B(7), B(8)});
    Discarded(W(4));
    Offer(ClaimPass | ClaimPeng | ClaimWin);
    // Not offered: ignored.
    Click(f.Operation(ButtonChi));
    Click(f.Operation(ButtonKong));
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(Data.ReplyState, 0);

    Click(f.Operation(ButtonPeng));
    EXPECT_EQ(Frames(), (std::vector<Sent>{Claim(ClaimPeng, 0x2044, 0x2044, 0x2044)}));
    EXPECT_EQ(Data.ReplyState, 1);
    EXPECT_FALSE(Data.ReplyWait);
    EXPECT_TRUE(Data.ReplySent);
    for (int k = 0; k < 5; ++k)
        EXPECT_FALSE(f.Operation(k).Visible());
    // A second click, on any button of the same offer, is ignored.
    for (int k : {ButtonPeng, ButtonWin, ButtonPass})
        MainForm_Operation_Click(k);
    EXPECT_EQ(Frames().size(), 1u);
}

TEST_F(TableInput, WinAndPassOnAnotherSeatsDiscard)
{
    MainFormWindow& f = MainForm();
    Hand({D(1), D(2), W(4), W(4)});
    Discarded(D(3));
    Offer(ClaimPass | ClaimWin);
    Click(f.Operation(ButtonWin));
    EXPECT_EQ(Frames(), (std::vector<Sent>{Claim(ClaimWin, 0, 0, 0)}));

    Data.SendWritePos = 0;
    Offer(ClaimPass | ClaimChi);
    ASSERT_FALSE(Data.MayDiscard);
    Click(f.Operation(ButtonPass));
    EXPECT_EQ(Frames(), (std::vector<Sent>{Pass()}));
    EXPECT_FALSE(Data.ReplyWait);
    EXPECT_FALSE(f.Time_Img->Visible());
    EXPECT_EQ(Data.ReplyState, 1);
}

TEST_F(TableInput, PassOnTheOwnTurnKeepsTheCountdownAndTheDiscard)
{
    MainFormWindow& f = MainForm();
    Hand({D(1), D(2), W(4), W(4), W(4)});
    Offer(ClaimPass | ClaimAnGang);
    Data.ReplyTicks = 7;
    Click(f.Operation(ButtonPass));
    EXPECT_EQ(Frames(), (std::vector<Sent>{Pass()}));
    EXPECT_TRUE(Data.ReplyWait);
    EXPECT_EQ(Data.ReplyTicks, 7);
    EXPECT_TRUE(Data.MayDiscard);
    // The player still discards, and no second pass goes out.
    Click(TileImage(4));
    EXPECT_EQ(Frames(), (std::vector<Sent>{Pass(), Discard(D(1))}));
}

TEST_F(TableInput, KongChoiceKindsFollowTheOfferAndTheNeighbours)
{
    PengMeld(W(5));
    Hand({D(1), D(1), D(1), D(1), W(5), B(2), B(2), B(2)});
    struct Case {
        int kinds, slot, expected;
    };
    const Case cases[] = {
        {ClaimAddGang, 11, ClaimAddGang},                 // the single 5 of characters
        {ClaimAddGang | ClaimAnGang, 7, ClaimAnGang},     // an equal neighbour: never an added kong
        {ClaimAddGang, 7, 0},                             // four equal tiles, no concealed kong offered
        {ClaimMingGang, 12, ClaimMingGang},               // three bamboo 2s
        {ClaimMingGang | ClaimAnGang, 12, ClaimMingGang}, // only three of them
        {ClaimAnGang, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kinds);
        SCOPED_TRACE(c.slot);
        Data.KongKinds = static_cast<std::int16_t>(c.kinds);
        EXPECT_EQ(GangKindOfSlot(c.slot), c.expected);
    }
}

TEST_F(TableInput, KongChoiceClickSendsThatKong)
{
    MainFormWindow& f = MainForm();
    PengMeld(W(5));
    Hand({D(1), D(1), D(1), D(1), W(5), B(2), B(3), B(4), B(6), B(6), B(7)});
    Offer(ClaimPass | ClaimAnGang | ClaimAddGang);
    Click(f.Operation(ButtonKong));
    ASSERT_TRUE(f.Gang(0).Visible());
    ASSERT_TRUE(f.Gang(1).Visible());
    EXPECT_TRUE(Frames().empty());
    // Option 0 is the added kong of the 5, option 1 the concealed kong.
    Click(f.Gang(1));
    EXPECT_EQ(Frames(), (std::vector<Sent>{Claim(ClaimAnGang, 0x2081, 0x2081, 0x2081)}));
    EXPECT_EQ(Data.GangChoice[0], 7);
    for (int k = 0; k < 5; ++k) {
        EXPECT_FALSE(f.Gang(k).Visible());
        EXPECT_FALSE(f.Gang(k).Enabled());
        EXPECT_FALSE(f.Operation(k).Visible());
    }
    EXPECT_EQ(Data.SeatRec[0].Hand[4].SlotKind, SlotConcealedKong);
}

// Mended: a kong or chi choice left the reply countdown running, and its end
// discarded a tile for the player after the claim had gone out.
TEST_F(TableInput, AChoiceClickStopsTheCountdown)
{
    MainFormWindow& f = MainForm();
    PengMeld(W(5));
    Hand({D(1), D(1), D(1), D(1), W(5), B(2), B(3), B(4), B(6), B(6), B(7)});
    Offer(ClaimPass | ClaimAnGang | ClaimAddGang);
    Click(f.Operation(ButtonKong));
    ASSERT_TRUE(Data.ReplyWait);
    Click(f.Gang(0));
    EXPECT_EQ(Frames(), (std::vector<Sent>{Claim(ClaimAddGang, 0, 0, 0x2045)}));
    EXPECT_FALSE(Data.ReplyWait);
    EXPECT_FALSE(f.Number->Visible());
    RunSeconds(Data.TurnTime + 1);
    EXPECT_NE(Data.ReplyState, 3);

    // The same for a chi.
    ResetRound();
    nextImage = 0;
    Data.SendWritePos = 0;
    Hand({W(3), W(4), W(6), W(7)});
    Discarded(W(5));
    Offer(ClaimPass | ClaimChi);
    Click(f.Operation(ButtonChi));
    ASSERT_TRUE(Data.ReplyWait);
    Click(f.Chi(3));
    EXPECT_EQ(Frames(), (std::vector<Sent>{Claim(ClaimChi, 0x2044, 0x2046, 0x2045)}));
    EXPECT_FALSE(Data.ReplyWait);
    RunSeconds(Data.TurnTime + 1);
    EXPECT_NE(Data.ReplyState, 3);
}

TEST_F(TableInput, ChiButtonsComeInPairsOnePerOption)
{
    MainFormWindow& f = MainForm();
    const Sent options[3] = {Claim(ClaimChi, 0x2043, 0x2044, 0x2045), Claim(ClaimChi, 0x2044, 0x2046, 0x2045),
                             Claim(ClaimChi, 0x2046, 0x2047, 0x2045)};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        ResetRound();
        nextImage = 0;
        Data.SendWritePos = 0;
        Hand({W(7), W(3), W(6), W(4)});
        Discarded(W(5));
        Offer(ClaimPass | ClaimChi);
        Click(f.Operation(ButtonChi));
        Click(f.Chi(k));
        EXPECT_EQ(Frames(), (std::vector<Sent>{options[k / 2]}));
        EXPECT_EQ(Data.ChiChoice[0], 4 + k / 2);
        for (int i = 0; i < 6; ++i)
            EXPECT_FALSE(f.Chi(i).Visible());
        EXPECT_FALSE(f.Operation(ButtonChi).Visible());
    }
}

TEST_F(TableInput, ChoiceClicksAreRefusedOnceTheTimeOutActed)
{
    MainFormWindow& f = MainForm();
    Hand({W(3), W(4), W(6), W(7)});
    Discarded(W(5));
    Offer(ClaimPass | ClaimChi);
    Click(f.Operation(ButtonChi));
    Data.ReplyState = 3;
    Click(f.Chi(0));
    Data.GangChoice[0] = 4;
    Data.KongKinds = ClaimAnGang | ClaimMingGang | ClaimAddGang;
    MainForm_Gang_Click(0);
    EXPECT_TRUE(Frames().empty());
}

// Even with an offer's buttons and countdown standing, a spectator's clicks
// and the countdown's end answer nothing for the watched player.
TEST_F(TableInput, ASpectatorsClicksAndTimeOutSendNothing)
{
    MainFormWindow& f = MainForm();
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"discard click", [] { Click(TileImage(4)); }},
        {"chi button", [&f] { Click(f.Operation(ButtonChi)); }},
        {"peng button", [&f] { Click(f.Operation(ButtonPeng)); }},
        {"kong button", [&f] { Click(f.Operation(ButtonKong)); }},
        {"win button", [&f] { Click(f.Operation(ButtonWin)); }},
        {"pass button", [&f] { Click(f.Operation(ButtonPass)); }},
        {"kong choice",
         [] {
             Data.GangChoice[0] = 4;
             MainForm_Gang_Click(0);
         }},
        {"chi choice",
         [] {
             Data.ChiChoice = {4, 5, 0, 0, 0, 0};
             MainForm_Chi_Click(0);
         }},
        {"time-out", [] { RunSeconds(Data.TurnTime + 1); }},
        {"time-out in auto-play",
         [] {
             Data.AutoPlay = true;
             RunSeconds(Data.TurnTime + 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetRound();
        nextImage = 0;
        Data.SendWritePos = 0;
        Data.Spectating = false;
        Data.AutoPlay = false;
        // Eight tiles, a discard due; every kind offered on a 5 of characters,
        // the chi and the kong with a single way each.
        Hand({W(4), W(4), W(4), W(4), W(6), W(5), W(8), W(9)});
        Discarded(W(5));
        Offer(255);
        ASSERT_TRUE(Data.ReplyWait && Data.MayDiscard);
        Data.Spectating = true;
        c.act();
        EXPECT_TRUE(Frames().empty());
        EXPECT_EQ(Data.SeatRec[0].ConcealedCount, 8);
    }
}

// A dealt hand through the dispatcher: the own discard by a click, the
// server's echo, and the next seat's draw that moves it into the own river.
class DealtHand : public HandTable {
protected:
    void SetUp() override
    {
        HandTable::SetUp();
        ConnectTableInput();
        MainForm().Show();
        StartHand(0);
        DealAll(0);
        Data.SendWritePos = 0;
    }
};

TEST_F(DealtHand, TheClickedTileIsDiscardedAndLaterLaidInTheRiver)
{
    const SeatState& seat = Data.SeatRec[0];
    ASSERT_EQ(seat.ConcealedCount, 14);
    Deliver(ServerFrame(MsgClaimOptions, Bit(0), {ClaimPass, 0, 0, 0}));
    const int slot = seat.FirstConcealed + 5;
    const int img = seat.Hand[static_cast<size_t>(slot)].Img;
    const int tile = seat.Hand[static_cast<size_t>(slot)].Tile;
    MoveOver(Img(img));
    ASSERT_EQ(Img(img).Top(), seat.HandY - 10);
    Click(Img(img));
    EXPECT_EQ(SentFrames(), (std::vector<Sent>{Pass(), test::Discard(tile)}));
    EXPECT_EQ(seat.ConcealedCount, 13);

    Deliver(ServerFrame(MsgDiscard, Bit(0), {0, 0, 0, tile}));
    EXPECT_EQ(Data.LastDiscardTile, tile);
    EXPECT_EQ(Data.LastDiscardImage, img);
    Draw(3);
    EXPECT_EQ(Img(img).Left(), 358);
    EXPECT_EQ(Img(img).Top(), 438);
    EXPECT_EQ(Img(img).Width(), 36);
}

} // namespace
} // namespace jc::test
