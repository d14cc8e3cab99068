/*
 * Checks the start values of Data, the two cursors that take tiles from the wall, the rounding of
 * tile sizes, the walls ResetTable lays out, and what each reset clears or leaves alone.
 * ResetTable places and hides the table's widgets, the round resets empty the hands,
 * ClearActionState ends the pending action, and LeaveTable empties the frame rings. They all work
 * on the global Data and the main form, so the tests fill both with telltale values first. The
 * kept values matter as much as the cleared ones, since code that runs after a reset still reads
 * them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>

#include "connection/lobby.h"
#include "shell/talk_form.h"
#include "table/reset.h"
#include "table_fixture.h"

namespace jc {
namespace {

using test::BothScales;
using test::LayoutTest;

class StartValues : public LayoutTest {};

TEST_F(StartValues, AfterStartUpAndBeforeAnyMessage)
{
    // Values of different types are widened to long long so that one table can hold them. WildTile
    // starts at 0 here, whereas the round resets set it to -1, so both can be met before a wild
    // tile is known.
    const struct {
        const char* name;
        long long value, expected;
    } cases[] = {
        {"InGame", Data.InGame, 0},
        {"RoundNo", Data.RoundNo, -1},
        {"TurnTime", Data.TurnTime, 8},
        {"LastDiscardImage", Data.LastDiscardImage, -1},
        {"BlinkPrevImage", Data.BlinkPrevImage, -1},
        {"AnNiuLocked(2)", Data.AnNiuLocked[2], 1},
        {"FirstStart", Data.FirstStart, 1},
        {"DrawFromFront", Data.DrawFromFront, 1},
        {"ChatReady", Data.ChatReady, 1},
        {"WinnerPos", Data.WinnerPos, -1},
        {"WildTile", Data.WildTile, 0},
        {"DealDone", Data.DealDone, 0},
        {"TablePrepared", Data.TablePrepared, 0},
        {"AutoPlay", Data.AutoPlay, 0},
        {"Spectating", Data.Spectating, 0},
        {"SeatDrawPending", Data.SeatDrawPending, 0},
        {"ProxyDone", Data.ProxyDone, 1},
        {"ActionSoundOn", Data.ActionSoundOn, 1},
        {"WallFront", Data.WallFront, 0},
        {"SeatRec(0).SeatBit", Data.SeatRec[0].SeatBit, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_EQ(Data.ScaleX, 1.0f);
    // Index 2 is left out because that button starts locked, as the table above checks.
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8})
        EXPECT_FALSE(Data.AnNiuLocked[static_cast<size_t>(i)]) << i;
    EXPECT_TRUE(std::none_of(Data.AnNiuHover.begin(), Data.AnNiuHover.end(), [](bool b) { return b; }));
}

TEST(WallCursors, SingleSteps)
{
    // The even image of a stack is the upper tile and is taken first. From an even cursor the back
    // goes on to the odd one, from an odd cursor three back to the next stack's upper tile: 135
    // gives 132, and 1 gives -2, which wraps to 134.
    const int back[][2] = {{1, 134}, {135, 132}, {0, 1}, {2, 3}, {133, 130}, {134, 135}};
    for (const auto& c : back) {
        Data.WallBack = static_cast<std::int16_t>(c[0]);
        // The call returns the cursor as it was and only then moves it, so the result is the tile
        // taken.
        EXPECT_EQ(TakeFromWallBack(), c[0]);
        EXPECT_EQ(Data.WallBack, c[1]) << "from " << c[0];
    }
    // The front simply goes up by one and wraps from 135 to 0.
    const int front[][2] = {{135, 0}, {0, 1}, {10, 11}, {101, 102}};
    for (const auto& c : front) {
        Data.WallFront = static_cast<std::int16_t>(c[0]);
        EXPECT_EQ(TakeFromWallFront(), c[0]);
        EXPECT_EQ(Data.WallFront, c[1]) << "from " << c[0];
    }
}

TEST(WallCursors, FrontRisesAndBackFallsStackByStack)
{
    Data.WallFront = 10;
    // Two images before the front, modulo 136: (10 + 134) % 136 = 8, the upper tile of the stack
    // just before the front one.
    Data.WallBack = static_cast<std::int16_t>((Data.WallFront + 134) % 136);
    std::vector<int> front, back;
    for (int i = 0; i < 4; ++i)
        front.push_back(TakeFromWallFront());
    for (int i = 0; i < 6; ++i)
        back.push_back(TakeFromWallBack());
    EXPECT_EQ(front, (std::vector<int>{10, 11, 12, 13}));
    // Within a stack the numbers rise, from stack to stack they fall. Counting straight down would
    // take each lower tile before its upper one.
    EXPECT_EQ(back, (std::vector<int>{8, 9, 6, 7, 4, 5}));
    // Across image 0 the back wraps to the last stack.
    Data.WallBack = 0;
    back.clear();
    for (int i = 0; i < 5; ++i)
        back.push_back(TakeFromWallBack());
    EXPECT_EQ(back, (std::vector<int>{0, 1, 134, 135, 132}));
}

TEST(TileSizes, SixteenBitSizesRoundHalvesToEven)
{
    Data.ScaleX = Data.ScaleY = test::kSmall;
    // At 0.78125 several sizes land on a half: 16 gives 12.5 and goes to 12, 48 gives 37.5 and
    // goes to 38. Always rounding halves up would turn the first into 13.
    const int cases[][2] = {{16, 12}, {80, 62}, {48, 38}, {112, 88}, {36, 28}, {50, 39},
                            {35, 27}, {30, 23}, {78, 61}, {66, 52}, {942, 736}, {560, 438}};
    for (const auto& c : cases) {
        EXPECT_EQ(ScaledX(c[0]), c[1]) << c[0];
        EXPECT_EQ(ScaledY(c[0]), c[1]) << c[0];
    }
    const int design[4][2] = {{16, 80}, {48, 35}, {112, 30}, {1, 2}};
    // Each row is the width and height of one wall's tiles. The width 1 gives 0.78 and rounds up
    // to 1, so even the smallest size does not vanish.
    SetTileSizes(design);
    EXPECT_EQ(Data.TileW, (std::array<std::int16_t, 4>{12, 38, 88, 1}));
    EXPECT_EQ(Data.TileH, (std::array<std::int16_t, 4>{62, 27, 23, 2}));
    // This test has no fixture to put the scale back, so it does so itself.
    Data.ScaleX = Data.ScaleY = 1.0f;
    EXPECT_EQ(ScaledX(16), 16);
}

// ---- The walls ----

class Walls : public BothScales {};

TEST_P(Walls, SizesFirstStacksAndSteps)
{
    ResetTable();
    struct Wall {
        int w1024, h1024, w800, h800;
        float left, top, drop;  // first upper tile, lower tile below it (design)
        float dx, dy;           // from one stack to the next (design); 0 = tile width
    } walls[4] = {
        {36, 50, 28, 39, 809, 476, 22, 0, 0},
        {48, 35, 38, 27, 164, 476, 20, 4, -15},
        {30, 36, 23, 28, 236, 192, 16, 0, 0},
        {48, 35, 38, 27, 748, 192, 20, 4, 15},
    };
    for (int w = 0; w < 4; ++w) {
        SCOPED_TRACE(w);
        const Wall& d = walls[w];
        const int tw = Small() ? d.w800 : d.w1024, th = Small() ? d.h800 : d.h1024;
        EXPECT_EQ(Data.TileW[static_cast<size_t>(w)], tw);
        EXPECT_EQ(Data.TileH[static_cast<size_t>(w)], th);
        float dx = X(d.dx), dy = Y(d.dy);
        // Tiles of the bottom wall step left by their own rounded width. On the small layout that
        // is 28 and not 28.125, so stack 16 is 448 to the left of the first.
        if (w == 0)
            dx = static_cast<float>(-tw);
        // The top wall steps to the right in the same way.
        if (w == 2)
            dx = static_cast<float>(tw);
        for (int k = 0; k < 17; ++k) {
            // Wall w starts at image 34 * w and each stack takes two images, the upper one first.
            // Wall 3, stack 1 is thus 104 above 105.
            const Image& upper = MainForm().MJ_Image(34 * w + 2 * k);
            const Image& lower = MainForm().MJ_Image(34 * w + 2 * k + 1);
            EXPECT_FLOAT_EQ(upper.Left(), X(d.left) + k * dx) << "stack " << k;
            EXPECT_FLOAT_EQ(upper.Top(), Y(d.top) + k * dy) << "stack " << k;
            EXPECT_FLOAT_EQ(lower.Left(), upper.Left()) << "stack " << k;
            EXPECT_FLOAT_EQ(lower.Top(), upper.Top() + Y(d.drop)) << "stack " << k;
            EXPECT_FLOAT_EQ(upper.Width(), tw);
            EXPECT_FLOAT_EQ(lower.Height(), th);
            // ResetTable only places the tiles; they stay hidden until the walls are built at the
            // deal.
            EXPECT_FALSE(upper.Visible());
            EXPECT_FALSE(lower.Visible());
        }
    }
    if (Small()) {
        // Fractional positions stay as the multiplication gives them.
        EXPECT_FLOAT_EQ(MainForm().MJ_Image(0).Left(), 632.03125f);
        // Image 105 is the lower tile of stack 1 in wall 3, so its top is the wall's start, one
        // step down and the drop to the lower tile.
        EXPECT_FLOAT_EQ(MainForm().MJ_Image(1).Top(), 389.0625f);
        EXPECT_FLOAT_EQ(MainForm().MJ_Image(36).Top(), 371.875f - 11.71875f);
        EXPECT_FLOAT_EQ(MainForm().MJ_Image(105).Top(), 150 + 11.71875f + 15.625f);
    } else {
        // The last stack shows that the steps add up: 809 - 16 x 36 = 233.
        EXPECT_FLOAT_EQ(MainForm().MJ_Image(32).Left(), 233);
        EXPECT_FLOAT_EQ(MainForm().MJ_Image(66).Top(), 236);
        EXPECT_FLOAT_EQ(MainForm().MJ_Image(100).Left(), 716);
        EXPECT_FLOAT_EQ(MainForm().MJ_Image(135).Top(), 452);
    }
}

TEST_P(Walls, HandAndRiverOrigins)
{
    // No expected origin is -5, so a field ResetTable fails to write shows up below.
    for (SeatState& s : Data.SeatRec)
        s.RiverX = s.RiverY = s.RiverX0 = s.RiverY0 = s.HandX = s.HandY = -5;
    ResetTable();
    const int big[4][4] = {{19, 564, 358, 438}, {163, 192, 287, 238}, {842, 122, 635, 238}, {942, 560, 758, 438}};
    // Origins are whole numbers, rounded like the tile sizes: 358 gives 279.6875 and so 280, and
    // 560 gives 437.5 and so 438. The wall positions above keep their fractions.
    const int small[4][4] = {{15, 441, 280, 342}, {127, 150, 224, 186}, {658, 95, 496, 186}, {736, 438, 592, 342}};
    for (int p = 0; p < 4; ++p) {
        const int* e = Small() ? small[p] : big[p];
        const SeatState& s = Data.SeatRec[static_cast<size_t>(p)];
        EXPECT_EQ(s.HandX, e[0]) << p;
        EXPECT_EQ(s.HandY, e[1]) << p;
        EXPECT_EQ(s.RiverX, e[2]) << p;
        EXPECT_EQ(s.RiverY, e[3]) << p;
        // The second pair starts out equal to the first, so the river's origin is still known once
        // RiverX and RiverY move on.
        EXPECT_EQ(s.RiverX0, e[2]) << p;
        EXPECT_EQ(s.RiverY0, e[3]) << p;
    }
}

JC_BOTH_SCALES(Walls);

// The stacking order of the 136 images, back-most first.
std::vector<int> stackingOfTiles()
{
    std::vector<int> order(136);
    for (int i = 0; i < 136; ++i)
        order[static_cast<size_t>(i)] = i;
    // Sorts by the live stack index. Other controls share the same stack, so only the order of the
    // tiles among themselves comes out, not their distance.
    std::sort(order.begin(), order.end(), [](int a, int b) {
        return MainForm().MJ_Image(a).StackIndex() < MainForm().MJ_Image(b).StackIndex();
    });
    return order;
}

class Stacking : public LayoutTest {};

TEST_F(Stacking, ResetTableSetsTheOrderStepByStep)
{
    // After the layout: 0 in front, then 135 down to 1.
    std::list<int> z;
    for (int i = 1; i <= 135; ++i)
        z.push_back(i);
    z.push_back(0);
    // The moves below are relative, so they predict the right end only from this start; with
    // another one there is no point in going on.
    ASSERT_EQ(stackingOfTiles(), std::vector<int>(z.begin(), z.end()));

    // The list is a model of the stack with its last element in front. An image is taken out
    // before it is put in again, so each one stays in the list exactly once.
    auto front = [&z](int i) { z.remove(i); z.push_back(i); };
    auto back = [&z](int i) { z.remove(i); z.push_front(i); };
    front(102);  // wall 3's first upper tile, before its lower tile is placed
    for (int k = 1; k <= 16; ++k) {
        // The upper tiles of stack k in the bottom, top and right walls. The left wall has its own
        // loop further down because it runs the other way.
        const int u0 = 2 * k, u2 = 68 + 2 * k, u3 = 102 + 2 * k;
        front(u0);
        back(u0 + 1);
        front(u2);
        back(u2 + 1);
        // Lower tile first, then the upper one, so that the upper one ends in front of it.
        // Swapping the two calls would let the lower tile cover its partner.
        front(u3 + 1);
        front(u3);
    }
    front(0);
    // Brought forward after image 0, which is why 2 ends up above 0.
    front(2);
    // Goes through the left wall from stack 16 to stack 0, lower tile before upper. Image 34 is
    // moved last and so ends in front of all the others.
    for (int k = 0; k <= 16; ++k) {
        front(67 - 2 * k);
        front(66 - 2 * k);
    }
    back(69);
    // The last tile sent back lies deepest, so 71 comes out at index 0 and 69 at index 1.
    back(71);

    // The model was worked out without touching the form; only now does the real call run, and the
    // two orders are compared as a whole.
    ResetTable();
    const std::vector<int> got = stackingOfTiles();
    EXPECT_EQ(got, std::vector<int>(z.begin(), z.end()));

    // A few consequences read straight off the order.
    auto above = [](int a, int b) { return MainForm().MJ_Image(a).StackIndex() > MainForm().MJ_Image(b).StackIndex(); };
    EXPECT_EQ(got.front(), 71);
    EXPECT_EQ(got[1], 69);
    EXPECT_EQ(got.back(), 34);  // the left wall's nearest stack is front-most
    // Stacks of the side walls overlap, and the one lower on the screen has to cover its
    // neighbour. The right wall runs down the screen, so stack k lies over stack k - 1; the left
    // wall runs up, so stack k - 1 lies over stack k.
    for (int k = 0; k < 17; ++k) {
        EXPECT_TRUE(above(34 * 3 + 2 * k, 34 * 3 + 2 * k + 1)) << "right wall stack " << k;
        EXPECT_TRUE(above(34 + 2 * k, 35 + 2 * k)) << "left wall stack " << k;
        EXPECT_TRUE(above(2 * k, 2 * k + 1)) << "bottom wall stack " << k;
        if (k > 0) {
            EXPECT_TRUE(above(34 * 3 + 2 * k, 34 * 3 + 2 * k - 1)) << "right wall stack " << k;
            EXPECT_TRUE(above(34 + 2 * k - 1, 34 + 2 * k)) << "left wall stack " << k;
        }
    }
    EXPECT_TRUE(above(2, 0));
    // Sent to the back means behind every control of the table area.
    EXPECT_EQ(MainForm().MJ_Image(71).StackIndex(), 0);
    EXPECT_EQ(MainForm().MJ_Image(69).StackIndex(), 1);
    EXPECT_GT(MainForm().MJ_Image(0).StackIndex(), MainForm().AnNiu(8).StackIndex());
}

// ---- The resets ----

class Resets : public LayoutTest {
protected:
    // Gives the fields the resets touch, and those they must leave alone, values other than the
    // reset ones, so that clearing and keeping can be told apart.
    void FillSeats()
    {
        for (int p = 0; p < 4; ++p) {
            SeatState& s = Data.SeatRec[static_cast<size_t>(p)];
            s.Account = QStringLiteral("player%1").arg(p);
            s.SeatBit = static_cast<std::uint8_t>(1 << p);
            s.TotalScore = 50;
            s.DealerFlag = true;
            s.HandX = 11;
            s.RiverX = 12;
            // The codes run through 0x41 to 0x49 and start again at slot 9, so slot 17 holds 0x49
            // once more.
            for (int k = 0; k < 18; ++k)
                s.Hand[static_cast<size_t>(k)] = {3, static_cast<std::int16_t>(0x41 + k % 9), static_cast<std::int16_t>(k)};
            s.MeldEnd = 9;
            s.FirstConcealed = 10;
            s.ConcealedCount = 5;
            s.RedKongCount = 1;
            s.WildKongCount = 2;
            Data.ResultTable[static_cast<size_t>(p)][16] = 7;
            // A neighbour of the column that the round resets clear; it shows that they don't wipe
            // the whole row.
            Data.ResultTable[static_cast<size_t>(p)][15] = 7;
            Data.RoundScore[static_cast<size_t>(p)] = 9;
            Data.SeatName[static_cast<size_t>(p)] = QStringLiteral("seat");
        }
        Data.WildTile = 0x23;
        Data.DealDone = true;
        Data.DrawFromFront = false;
        Data.MayDiscard = true;
        Data.ArrivalCount = 3;
        Data.RevealedTiles[1][2] = 5;
        Data.RightDiscardImg[23] = 4;
        Data.RightDiscardCount = 6;
        Data.SpecialKongImg[3][7] = 8;
        Data.WinnerPos = 2;
        Data.ResultCount = 4;
        Data.InGame = true;
        // Not the round resets' business.
        Data.SingleDraws = 3;
        Data.LastDiscardTile = 0x19;
        Data.DiscardTaken = true;
        Data.DiscardBlinkCount = 2;
        Data.LastDiscarder = 3;
        Data.LastDiscardImage = 40;
        // Two frames received and one queued, not yet handled.
        Data.RecvReadPos = 0;
        Data.RecvWritePos = 2 * FrameSize;
        Data.SendReadPos = FrameSize;
        Data.SendWritePos = 2 * FrameSize;
    }
};

TEST_F(Resets, RoundResetsClearTheHandAndKeepTheRest)
{
    // Both resets have to meet the same expectations. The seats are filled afresh in each pass,
    // otherwise the second reset would find everything already cleared.
    for (auto reset : {&ResetRound, &ResetRoundFull}) {
        SCOPED_TRACE(reset == &ResetRound ? "ResetRound" : "ResetRoundFull");
        FillSeats();
        reset();
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(p);
            const SeatState& s = Data.SeatRec[static_cast<size_t>(p)];
            EXPECT_EQ(s.Account, QStringLiteral("player%1").arg(p));
            EXPECT_EQ(s.SeatBit, 1 << p);
            EXPECT_EQ(s.TotalScore, 0);
            EXPECT_FALSE(s.DealerFlag);
            // The screen origins belong to the layout, not to the hand, and have to outlast it.
            EXPECT_EQ(s.HandX, 11);
            EXPECT_EQ(s.RiverX, 12);
            for (int k = 0; k < 18; ++k) {
                const TileEntry& e = s.Hand[static_cast<size_t>(k)];
                EXPECT_EQ(e.SlotKind, 0);
                EXPECT_EQ(e.Img, -1);
                // An empty slot is known by slot kind 0 and image -1. The old tile code stays in
                // it, so code that reads the tile without looking at the kind would see the last
                // hand.
                EXPECT_EQ(e.Tile, 0x41 + k % 9) << "the code stays";
            }
            // Seat 0 starts one lower than the other three here, though the concealed tiles of all
            // four start at slot 4.
            EXPECT_EQ(s.MeldEnd, p == 0 ? 3 : 4);
            EXPECT_EQ(s.FirstConcealed, 4);
            EXPECT_EQ(s.ConcealedCount, 0);
            EXPECT_EQ(s.RedKongCount, 0);
            EXPECT_EQ(s.WildKongCount, 0);
            EXPECT_EQ(Data.ResultTable[static_cast<size_t>(p)][16], 0);
            EXPECT_EQ(Data.ResultTable[static_cast<size_t>(p)][15], 7);
            EXPECT_EQ(Data.RoundScore[static_cast<size_t>(p)], 0);
            EXPECT_TRUE(Data.SeatName[static_cast<size_t>(p)].isEmpty());
        }
        // Not 0, the value after start-up: a check for an unset wild tile has to reckon with both.
        EXPECT_EQ(Data.WildTile, -1);
        EXPECT_FALSE(Data.DealDone);
        EXPECT_TRUE(Data.DrawFromFront);
        EXPECT_FALSE(Data.MayDiscard);
        EXPECT_EQ(Data.ArrivalCount, 0);
        EXPECT_EQ(Data.RevealedTiles[1][2], 0);
        EXPECT_EQ(Data.RightDiscardImg[23], 0);
        EXPECT_EQ(Data.RightDiscardCount, 0);
        EXPECT_EQ(Data.SpecialKongImg[3][7], 0);
        EXPECT_EQ(Data.WinnerPos, -1);
        EXPECT_EQ(Data.ResultCount, 0);
        EXPECT_FALSE(Data.InGame);

        EXPECT_EQ(Data.SingleDraws, 3);
        EXPECT_EQ(Data.LastDiscardTile, 0x19);
        EXPECT_TRUE(Data.DiscardTaken);
        EXPECT_EQ(Data.DiscardBlinkCount, 2);
        EXPECT_EQ(Data.LastDiscarder, 3);
        EXPECT_EQ(Data.LastDiscardImage, 40);
        // Frames waiting in either ring survive both resets.
        EXPECT_EQ(Data.RecvReadPos, 0);
        EXPECT_EQ(Data.RecvWritePos, 2 * FrameSize);
        EXPECT_EQ(Data.SendReadPos, FrameSize);
        EXPECT_EQ(Data.SendWritePos, 2 * FrameSize);
    }
}

TEST_F(Resets, LeavingTheTableEmptiesTheRings)
{
    FillSeats();
    // The round reset alone leaves the waiting frames in the rings, so it is LeaveTable that
    // brings the four positions to 0.
    ResetRoundFull();
    LeaveTable();
    EXPECT_EQ(Data.RecvReadPos, 0);
    EXPECT_EQ(Data.RecvWritePos, 0);
    EXPECT_EQ(Data.SendReadPos, 0);
    EXPECT_EQ(Data.SendWritePos, 0);
}

TEST_F(Resets, ClearActionState)
{
    // Both ways of sitting at the table go through the same checks and differ only in the caption
    // at the end. Everything is set up again inside the loop because the first pass clears it.
    for (bool spectating : {false, true}) {
        SCOPED_TRACE(spectating);
        MainFormWindow& f = MainForm();
        Data.Spectating = spectating;
        Data.LastDiscardImage = 40;
        Data.BlinkPrevImage = 41;
        // Sizes that fit no wall, so that the right ones below can only come from the reset.
        Data.TileW = {1, 2, 3, 4};
        Data.TileH = {5, 6, 7, 8};
        for (int i = 0; i < 136; ++i)
            f.MJ_Image(i).SetVisible(true);
        for (int k = 0; k < 5; ++k) {
            f.Operation(k).SetEnabled(true);
            f.Operation(k).SetVisible(true);
        }
        for (QString& n : Data.SeatName)
            n = QStringLiteral("x");
        f.Zhuang->SetCaption(QStringLiteral("南"));
        f.ZhiNan->SetVisible(true);

        ClearActionState();
        EXPECT_EQ(Data.LastDiscardImage, -1);
        EXPECT_EQ(Data.BlinkPrevImage, -1);
        // The sizes of the four walls at scale 1, the same as those ResetTable sets.
        EXPECT_EQ(Data.TileW, (std::array<std::int16_t, 4>{36, 48, 30, 48}));
        EXPECT_EQ(Data.TileH, (std::array<std::int16_t, 4>{50, 35, 36, 35}));
        for (int i = 0; i < 136; ++i)
            EXPECT_FALSE(f.MJ_Image(i).Visible()) << i;
        for (int k = 0; k < 5; ++k) {
            // A claim button has to be both disabled and hidden; the two are separate switches,
            // and each was turned on above.
            EXPECT_FALSE(f.Operation(k).Enabled()) << k;
            EXPECT_FALSE(f.Operation(k).Visible()) << k;
        }
        for (const QString& n : Data.SeatName)
            EXPECT_TRUE(n.isEmpty());
        // A spectator keeps the caption, a player at the table loses it.
        EXPECT_EQ(f.Zhuang->Caption(), spectating ? QStringLiteral("南") : QString());
        EXPECT_TRUE(f.ZhiNan->Visible()) << "not this reset's business";
    }
}

TEST_F(Resets, ResetTableHidesEveryTableWidget)
{
    MainFormWindow& f = MainForm();
    // Collected in one list so that showing and checking cover the same widgets. The number in a
    // failure message is the place in this list: 0 to 5 are the single ones, 6 to 141 the tiles,
    // and 142 is Operation(0).
    std::vector<Control*> widgets = {f.Time_Img.get(), f.Number.get(), f.ZhiNan.get(), f.Host.get(),
                                     f.Zhuang.get(), f.Words.get()};
    for (int i = 0; i < 136; ++i)
        widgets.push_back(&f.MJ_Image(i));
    for (int i = 0; i < 5; ++i) {
        widgets.push_back(&f.Operation(i));
        widgets.push_back(&f.Gang(i));
    }
    for (int i = 0; i < 6; ++i)
        widgets.push_back(&f.Chi(i));
    for (int i = 0; i < 3; ++i)
        widgets.push_back(&f.Speak(i));
    for (Control* c : widgets)
        c->SetVisible(true);
    // The talk window is a form of its own, so it is not in the list and is checked separately.
    Talk().Show();
    // A portrait as the counter-example: the reset clears the table but leaves the seats' pictures
    // showing.
    f.Tou(1).SetVisible(true);

    ResetTable();
    for (size_t i = 0; i < widgets.size(); ++i)
        EXPECT_FALSE(widgets[i]->Visible()) << "widget " << i;
    EXPECT_FALSE(Talk().Visible());
    EXPECT_TRUE(f.Tou(1).Visible());
    EXPECT_EQ(Data.TileW, (std::array<std::int16_t, 4>{36, 48, 30, 48}));
}

} // namespace
} // namespace jc
