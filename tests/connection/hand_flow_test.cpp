/*
 * Plays the server's messages of a hand into the client and checks what they leave in Data, on the
 * forms and with the lobby. The steps build on each other: the hand information names the dealer
 * and the wild tile, the hand start raises the walls and finds where they open, and the pao, deal,
 * draw, discard and claim messages work on that state. Fixture helpers or Deliver send the frames,
 * the fake clock, lobby and socket record side effects or step in during a pump, and Ends tells
 * whether an action ended the program.
 */
#include <gtest/gtest.h>

#include <functional>

#include "connection/dispatcher.h"
#include "connection/lobby.h"
#include "connection/server_frames.h"
#include "play/hand_fixture.h"
#include "play/paopai_form.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/tile_pictures.h"

namespace jc {
namespace {

using test::Deliver;
using test::ServerFrame;

class HandFlow : public test::HandTable {};

// ---- Hand start ----

struct WallCase {
    int dealerPos;
    std::array<int, 4> dice;
    int front, back;
};

class WallStartTable : public HandFlow, public ::testing::WithParamInterface<WallCase> {};

TEST_P(WallStartTable, DealerAndDiceGiveTheWallStart)
{
    const WallCase c = GetParam();
    HandInfo(c.dealerPos, 0x26);
    const int round = Data.RoundNo;
    HandStart(c.dealerPos, c.dice);
    EXPECT_EQ(Data.WallFront, c.front);
    EXPECT_EQ(Data.WallBack, c.back);
    EXPECT_EQ(Data.DealerPos, c.dealerPos);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(Data.SeatRec[static_cast<size_t>(p)].DealerFlag, p == c.dealerPos) << p;
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(Data.Dice[static_cast<size_t>(k)], c.dice[static_cast<size_t>(k)]);
    // The walls stand, the lobby heard of the deal, the hand is on.
    for (int i = 0; i < 136; ++i)
        ASSERT_TRUE(Img(i).Visible()) << i;
    EXPECT_EQ(lobby.Posted(), std::vector<int>{ClientHandDealt});
    EXPECT_TRUE(Data.InGame);
    EXPECT_EQ(Data.HandBegun, 1);
    EXPECT_EQ(Data.RoundNo, round + 1);
    EXPECT_TRUE(Data.BlinkPump);
    MainFormWindow& f = MainForm();
    EXPECT_TRUE(f.ZhiNan->Visible() && f.Host->Visible() && f.Zhuang->Visible());
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(f.Operation(i).Visible() || f.Operation(i).Enabled()) << i;
        // OperationPics holds three pictures for each button; entry 3 * i is the one shown while
        // nothing is offered, so button 2 takes entry 6.
        EXPECT_EQ(f.Operation(i).PictureId(), OperationPics[static_cast<size_t>(3 * i)].toInt()) << i;
    }
}

// The rows fit four sides of 34 tiles: the sum of the first two dice, less 1, counted down from
// the dealer gives the side, and twice the sum of all four dice gives the tiles to pass. Dealer 0
// with 3, 4, 2, 5: 0 - 6 comes round to side 2, which begins at 68, and 68 + 28 is 96. Past 135
// the count goes on from 0, so 102 + 48 gives 14. The back lies 2 below the front.
INSTANTIATE_TEST_SUITE_P(, WallStartTable,
                         ::testing::Values(WallCase{0, {3, 4, 2, 5}, 96, 94}, WallCase{2, {6, 6, 6, 6}, 14, 12},
                                           WallCase{1, {6, 5, 1, 2}, 130, 128}, WallCase{3, {1, 1, 1, 1}, 76, 74}));

TEST_F(HandFlow, HandStartForADealerNoSeatHoldsBuildsTheWallsThenEnds)
{
    HandInfo(0, 0x26);
    // Seats are single bits, 1, 2, 4 and 8, so 3 matches none. This is found only after the walls
    // are built: image 135, the last tile, already stands while WallFront is still 0.
    EXPECT_TRUE(Ends([] { Deliver(ServerFrame(MsgHandStart, 3, {3, 4, 2, 5})); }));
    EXPECT_EQ(messageBoxes, QStringList{QStringLiteral("有玩家退出，游戏结束！")});
    EXPECT_TRUE(Img(135).Visible());
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
    EXPECT_EQ(Data.WallFront, 0) << "no wall start computed";
}

TEST_F(HandFlow, LeavingDuringTheWallBuildingStopsTheHandStartQuietly)
{
    // Orders sent with FromLobby reach the client through this window procedure, also in the
    // middle of a pump.
    lobby.SetWindowProc(MainWndProc);
    HandInfo(0, 0x26);
    socket->state = GameSocket::Connected;
    int pumps = 0;
    clock.onPump = [&] {
        // The third pump falls inside the wall building; the equality makes the order go out once,
        // even if pumping goes on.
        if (++pumps == 3)
            lobby.FromLobby(LobbyOrderLeave);
    };
    EXPECT_FALSE(Ends([&] { HandStart(0, {3, 4, 2, 5}); }));
    clock.onPump = nullptr;
    EXPECT_TRUE(messageBoxes.isEmpty());
    // Left: the lobby was told the client is free, and heard of no deal.
    EXPECT_EQ(lobby.Posted(), std::vector<int>{ClientFree});
    EXPECT_FALSE(Data.InGame);
    EXPECT_EQ(socket->state, GameSocket::Closed);
    EXPECT_FALSE(Img(135).Visible()) << "the walls stopped where they were";
    EXPECT_FALSE(Data.SeatRec[0].DealerFlag);

    // The next hand after entering again is handled as usual.
    SeatTable(1);
    lobby.calls.clear();
    StartHand(0);
    EXPECT_EQ(Data.WallFront, 96);
    EXPECT_EQ(lobby.Posted(), std::vector<int>{ClientHandDealt});
}

TEST_F(HandFlow, LeavingDuringTheDiceHidesThemAndStops)
{
    lobby.SetWindowProc(MainWndProc);
    HandInfo(0, 0x26);
    // The hand start runs to its end before the hook is set; the leave order then arrives while
    // the dice are thrown.
    HandStart(0, {3, 4, 2, 5});
    socket->state = GameSocket::Connected;
    const double slept = clock.slept;
    bool left = false;
    clock.onPump = [&] {
        if (!left) {
            left = true;
            lobby.FromLobby(LobbyOrderLeave);
        }
    };
    EXPECT_FALSE(Ends([] { Deliver(ServerFrame(MsgPao, 0, {0, 3, 0, 0})); }));
    clock.onPump = nullptr;
    EXPECT_FALSE(MainForm().Sai_Image(0).Visible() || MainForm().Sai_Image(1).Visible());
    // An undisturbed throw sleeps 1.2 seconds, as PaoResultTable measures, so 0.2 shows that the
    // pauses after the faces were left out.
    EXPECT_NEAR(clock.slept - slept, 0.2, 1e-6) << "only the leave message's pause, none after faces";
}

// ---- Hand information ----

TEST_F(HandFlow, HandInformationResetsTheTableAndKeepsTheWildTile)
{
    MainFormWindow& f = MainForm();
    Data.TablePrepared = false;
    Data.SeatRec[2].ConcealedCount = 5;
    Deliver(ServerFrame(MsgHandInfo, 8, {7, 9, 0x26, 0}));
    EXPECT_EQ(f.Zhuang->Caption(), QStringLiteral("东"));
    EXPECT_TRUE(f.Zhuang->Visible() && f.Host->Visible());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Data.AnNiuLocked[static_cast<size_t>(i)]);
        EXPECT_FALSE(f.AnNiu(i).Enabled());
        // ButtonPics holds two pictures for each button, and the odd entry is the locked one:
        // button 1 takes entry 3.
        EXPECT_EQ(f.AnNiu(i).PictureId(), ButtonPics[static_cast<size_t>(2 * i + 1)].toInt());
    }
    EXPECT_TRUE(Data.TablePrepared);
    EXPECT_EQ(Data.SeatRec[2].ConcealedCount, 0);
    EXPECT_EQ(Data.DealerBit, 8);
    EXPECT_EQ(Data.WildTile, 0x26);
    EXPECT_EQ(Data.WallBreak[0], 7);
    EXPECT_EQ(Data.WallBreak[1], 9);
    EXPECT_FALSE(Data.DealDone);
}

// ---- Claim offers ----

struct OfferCase {
    // In the mask, 1 offers pass, 4 and 8 together chi and peng, 16 and 32 the kong, and 64 and
    // 128 together the kong and the win. When a kong is offered, KongKinds keeps the whole mask,
    // 193 for 1 + 64 + 128; otherwise it is 0.
    int mask;
    int concealed;
    std::array<bool, 5> offered;  // chi, peng, kong, win, pass
    int kongKinds;
    bool mayDiscard;
};

class ClaimOptionsTable : public HandFlow, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(ClaimOptionsTable, MaskShowsItsButtonsAndStartsTheCountdown)
{
    const OfferCase c = GetParam();
    MainFormWindow& f = MainForm();
    Data.TurnTime = 12;
    Data.SeatRec[0].ConcealedCount = static_cast<std::int16_t>(c.concealed);
    // Left over from an earlier answer; the new offer has to clear both fields, or it would look
    // answered already.
    Data.ReplyState = 3;
    Data.ReplySent = true;
    Data.KongKinds = 0;
    Deliver(ServerFrame(MsgClaimOptions, Bit(0), {c.mask, 0, 0, 0}));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const bool on = c.offered[static_cast<size_t>(i)];
        EXPECT_TRUE(f.Operation(i).Visible());
        EXPECT_EQ(f.Operation(i).Enabled(), on);
        EXPECT_EQ(Data.OpState[static_cast<size_t>(i)], on ? 2 : 0);
        const int pic = OperationPics[static_cast<size_t>(3 * i + (on ? 1 : 0))].toInt();
        if (pic != 1500) {
            EXPECT_EQ(f.Operation(i).PictureId(), pic);
        }
    }
    EXPECT_EQ(Data.KongKinds, c.kongKinds);
    EXPECT_EQ(Data.MayDiscard, c.mayDiscard);
    EXPECT_EQ(Data.ReplyState, 0);
    EXPECT_FALSE(Data.ReplySent);
    EXPECT_EQ(Data.Countdown, 12);
    EXPECT_EQ(f.Number->Caption(), QStringLiteral("12"));
    EXPECT_EQ(f.Number->ForeColorNumber(), 0xFF00);
    EXPECT_TRUE(f.Number->Visible() && f.Time_Img->Visible());
    EXPECT_GT(f.Number->StackIndex(), f.Time_Img->StackIndex());
    EXPECT_TRUE(Data.ReplyWait);
    EXPECT_EQ(Data.ReplyTicks, 0);
}

// The right to discard follows the concealed count, not the mask: 14 and 11 leave 2 when divided
// by 3 and may discard, 13 leaves 1 and may not.
INSTANTIATE_TEST_SUITE_P(
    , ClaimOptionsTable,
    ::testing::Values(OfferCase{2, 14, {false, false, false, false, false}, 0, true},
                      OfferCase{2, 13, {false, false, false, false, false}, 0, false},
                      OfferCase{16 + 32, 13, {false, false, true, false, false}, 48, false},
                      OfferCase{1 + 4 + 8, 13, {true, true, false, false, true}, 0, false},
                      OfferCase{1 + 64 + 128, 14, {false, false, true, true, true}, 193, true},
                      OfferCase{255, 11, {true, true, true, true, true}, 255, true}));

// An offer to another seat, and one to the seat a spectator watches: no
// buttons, no countdown, nothing to answer.
TEST_F(HandFlow, AnOfferNotForThePlayerChangesNothing)
{
    for (const bool spectating : {false, true}) {
        SCOPED_TRACE(spectating);
        Data.Spectating = spectating;
        Data.ReplyState = 3;
        Data.ReplySent = true;
        Data.Countdown = 4;
        Data.SeatRec[0].ConcealedCount = 14;
        Deliver(ServerFrame(MsgClaimOptions, Bit(spectating ? 0 : 2), {255, 0, 0, 0}));
        EXPECT_EQ(Data.ReplyState, 3);
        EXPECT_TRUE(Data.ReplySent);
        EXPECT_EQ(Data.Countdown, 4);
        EXPECT_FALSE(Data.MayDiscard);
        EXPECT_FALSE(Data.ReplyWait);
        for (int i = 0; i < 5; ++i) {
            EXPECT_FALSE(MainForm().Operation(i).Visible());
            EXPECT_EQ(Data.OpState[static_cast<size_t>(i)], 0);
        }
        EXPECT_FALSE(MainForm().Number->Visible());
    }
}

// ---- Pao ----

TEST_F(HandFlow, PaoRequestOpensTheDealersChoiceAndTheOthersAnswer)
{
    HandInfo(0, 0x26);
    HandStart(0, {3, 4, 2, 5});
    PaopaiForm& pao = Paopai();
    // The second value tells the steps apart: 1 asks the dealer to choose, 0 brings the chosen
    // count in the last value, and 3 brings the result.
    Deliver(ServerFrame(MsgPao, Bit(0), {0, 1, 0, 0}));
    EXPECT_TRUE(pao.Visible());
    EXPECT_TRUE(Data.PaoChoiceOpen);
    EXPECT_TRUE(pao.Img_pao(0).Visible() && pao.Img_pao(11).Visible());
    EXPECT_FALSE(pao.Ima_g(0).Visible() || pao.Ima_g(1).Visible());
    EXPECT_EQ(pao.lb_paopai->Caption(), QStringLiteral("请选择跑牌数(默认为 0跑)："));
    EXPECT_EQ(pao.pp->Caption(), QStringLiteral("5"));
    EXPECT_TRUE(pao.PP_time.Enabled());
    // The dealer's own count comes back to it: nothing to answer.
    pao.Hide();
    Deliver(ServerFrame(MsgPao, Bit(0), {0, 0, 0, 3}));
    EXPECT_FALSE(pao.Visible());
}

TEST_F(HandFlow, PaoCountIsPutToTheOtherSeats)
{
    HandInfo(2, 0x26);
    HandStart(2, {3, 4, 2, 5});
    PaopaiForm& pao = Paopai();
    Deliver(ServerFrame(MsgPao, Bit(2), {0, 1, 0, 0}));
    // The request carries the dealer's seat bit, and this client is not the dealer, so it waits
    // for the count.
    EXPECT_FALSE(pao.Visible());
    EXPECT_TRUE(Data.SeatRec[2].DealerFlag);
    Deliver(ServerFrame(MsgPao, Bit(2), {0, 0, 0, 3}));
    EXPECT_TRUE(pao.Visible());
    EXPECT_FALSE(Data.PaoChoiceOpen);
    EXPECT_FALSE(pao.Img_pao(0).Visible());
    EXPECT_TRUE(pao.Ima_g(0).Visible() && pao.Ima_g(1).Visible());
    EXPECT_EQ(pao.lb_paopai->Caption(), QStringLiteral("庄家跑牌数为：3 (默认为同意)"));
    EXPECT_TRUE(pao.PP_time.Enabled());
}

struct PaoCase {
    int count, mask;
    const char* line;  // nullptr: the label keeps its text
};

class PaoResultTable : public HandFlow, public ::testing::WithParamInterface<PaoCase> {};

TEST_P(PaoResultTable, ResultWritesTheLineAndThrowsTheDice)
{
    const PaoCase c = GetParam();
    HandInfo(0, 0x26);
    HandStart(0, {0, 3, 6, 0});
    Label& label = *MainForm().Label_paopai;
    label.SetCaption(QStringLiteral("before"));
    const double slept = clock.slept;
    Deliver(ServerFrame(MsgPao, 0, {0, 3, c.count, c.mask}));
    EXPECT_EQ(label.Caption(), c.line ? QString::fromUtf8(c.line) : QStringLiteral("before"));
    // Thrown: two pauses after the faces, and the zero dice shown as 1.
    EXPECT_NEAR(clock.slept - slept, 1.2, 1e-6);
    EXPECT_EQ(Data.Dice, (std::array<std::int16_t, 4>{1, 3, 6, 1}));
    // PaoSeat is used from index 1: entries 1 to 4 carry the bits 1, 2, 4 and 8.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(Data.PaoSeat[static_cast<size_t>(k)].Bit, 1 << (k - 1));
}

// The line names the seats in the bit order 1, 2, 4, 8. Mask 5 is 1 + 4, so the first and third
// get the count 2 and the others 0; mask 8 gives the fourth 3. With a count or a mask of 0 the
// label is not written.
INSTANTIATE_TEST_SUITE_P(, PaoResultTable,
                         ::testing::Values(PaoCase{2, 5, "北家2 跑   西家0 跑   南家2 跑   东家0 跑   "},
                                           PaoCase{3, 8, "北家0 跑   西家0 跑   南家0 跑   东家3 跑   "},
                                           PaoCase{0, 5, nullptr}, PaoCase{2, 0, nullptr}));

// ---- Seen tiles ----

struct SeenCase {
    int kind;
    std::array<int, 3> tiles;
    // The high hex digit of a tile is its suit as a single bit, the low one its rank: 1, 2, 4 and
    // 8 give suit index 0 to 3. So 0x23 is counted at [1][3] and 0x81 at [3][1].
    std::vector<std::array<int, 3>> counts;  // suit index, rank, count
};

TEST_F(HandFlow, SeenCountFollowsDiscardsAndClaimsByKind)
{
    // Only tiles newly shown are counted. The claimed discard was counted when it was thrown, so a
    // chi or a peng adds two and an open kong three; an added kong adds its fourth tile, and a
    // concealed kong or a win adds nothing.
    const SeenCase cases[] = {
        {ClaimChi, {0x23, 0x24, 0x25}, {{1, 3, 1}, {1, 4, 1}}},
        {ClaimPeng, {0x81, 0x81, 0x81}, {{3, 1, 2}}},
        {ClaimMingGang, {0x47, 0x47, 0x47}, {{2, 7, 3}}},
        {ClaimAddGang, {0x15, 0x15, 0x15}, {{0, 5, 1}}},
        {ClaimAnGang, {0x29, 0x29, 0x29}, {}},
        {ClaimWin, {0x29, 0x29, 0x29}, {}},
    };
    for (const SeenCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // A dealt hand and a discard for the claim display to show it on.
        StartHand(0);
        DealAll(0);
        Discard(2, 0x88);
        // The deal and the discard may count tiles of their own, so the table is emptied just
        // before the claim.
        for (auto& row : Data.SeenCount)
            row.fill(0);
        Deliver(ServerFrame(MsgClaim, Bit(1), {c.kind, c.tiles[0], c.tiles[1], c.tiles[2]}));
        int total = 0;
        for (const auto& row : Data.SeenCount)
            for (int n : row)
                total += n;
        int expected = 0;
        for (const auto& e : c.counts) {
            EXPECT_EQ(Data.SeenCount[static_cast<size_t>(e[0])][static_cast<size_t>(e[1])], e[2]);
            expected += e[2];
        }
        EXPECT_EQ(total, expected);
    }
    // A discard counts its tile; the hand start clears every count.
    StartHand(0);
    DealAll(0);
    Data.SeenCount[3][9] = 4;
    Discard(1, 0x88);
    EXPECT_EQ(Data.SeenCount[3][8], 1);
    StartHand(0);
    EXPECT_EQ(Data.SeenCount[3][8], 0);
    EXPECT_EQ(Data.SeenCount[3][9], 0);
}

// ---- The spectator's branches ----

TEST_F(HandFlow, ASpectatorsHandStartPreparesTheTableAndPlayLeavesTheOwnHandAlone)
{
    Data.Spectating = true;
    Data.TablePrepared = false;
    Data.SeatRec[1].ConcealedCount = 7;
    // No hand information comes before this, so the hand start itself has to clear the seven tiles
    // left from before.
    HandStart(0, {3, 4, 2, 5});
    EXPECT_TRUE(Data.TablePrepared);
    EXPECT_EQ(Data.SeatRec[1].ConcealedCount, 0);
    EXPECT_EQ(Data.WallFront, 96);
    Deliver(ServerFrame(MsgDeal, Bit(0), {0x11, 0x12, 0x13, 0x14}));
    Deliver(ServerFrame(MsgDraw, Bit(1), {0, 0, 0, 0x14}));
    Deliver(ServerFrame(MsgDiscard, Bit(1), {0, 0, 0, 0x14}));
    Deliver(ServerFrame(MsgClaim, Bit(1), {ClaimPeng, 0x14, 0x14, 0x14}));
    // The spectator's displays lay the tiles: the watched hand face down,
    // nothing counted as the own game counts what it sees.
    EXPECT_EQ(Data.SeatRec[0].ConcealedCount, 4);
    EXPECT_EQ(MainForm().MJ_Image(Data.SeatRec[0].Hand[4].Img).PictureId(), 201 + 7);
    EXPECT_EQ(Data.SeatRec[1].ConcealedCount, 0);
    // 96 plus the four tiles dealt and the one drawn; the discard and the claim take nothing from
    // the wall.
    EXPECT_EQ(Data.WallFront, 101);
    EXPECT_EQ(Data.SeenCount[0][4], 0);
}

// ---- Bad input from the server ----

class BadInputs : public HandFlow {};

TEST_F(BadInputs, EachTakesTheErrorPath)
{
    // Each case breaks one rule of a running hand: a seat is a single bit, a suit is 1, 2, 4 or 8,
    // and a rank runs from 1 to 9, but only to 7 in suit 1.
    const struct {
        const char* name;
        std::function<void()> act;
    } cases[] = {
        {"deal for a seat bit no seat holds", [] { Deliver(ServerFrame(MsgDeal, 3, {0, 0, 0, 0})); }},
        {"draw for seat bit 0", [] { Deliver(ServerFrame(MsgDraw, 0, {0, 0, 0, 0x11})); }},
        {"own deal of suit 3", [] { Deliver(ServerFrame(MsgDeal, Bit(0), {0x11, 0x31, 0x12, 0x13})); }},
        {"own draw of rank 0", [this] { Draw(0, 0x20); }},
        {"own draw of an eighth honour", [this] { Draw(0, 0x18); }},
        {"discard of a tile outside the set", [] { Deliver(ServerFrame(MsgDiscard, Bit(2), {0, 0, 0, 0x2A})); }},
        {"river image past the table",
         [this] {
             // Images run from 0 to 135, so 136 is the first index past the end.
             Data.LastDiscardImage = 136;
             Data.LastDiscarder = 1;
             Draw(2);
         }},
        {"discard from a seat without tiles",
         [this] {
             Data.SeatRec[2].ConcealedCount = 0;
             Discard(2);
         }},
        {"a die above 16", [this] { HandStart(0, {17, 1, 1, 1}); }},
        {"dice that put the wall start off the wall", [this] { HandStart(0, {16, 16, 1, 1}); }},
        {"claimed tile of rank 0 counted", [] { Deliver(ServerFrame(MsgClaim, Bit(1), {ClaimPeng, 0x10, 0x10, 0})); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before this one ended the program, so the table is set up afresh; the full deal
        // leaves the tested step as the only thing out of order.
        SetUp();
        StartHand(0);
        DealAll(0);
        lobby.calls.clear();
        EXPECT_TRUE(Ends(c.act));
        EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
    }
}

} // namespace
} // namespace jc
