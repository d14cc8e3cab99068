/*
 * Lays out the 136 tile images as four walls of 34 and puts the shared Data back to its state
 * between hands. Sizes go from design values through the layout scale into Data.TileW and
 * Data.TileH, and the wall layout then reads the resized images, so the scale has to be set first.
 * The screen is reset by ResetTable and the round's values by ResetRound; neither does the other's
 * work. The wall cursors rely on the numbering the layout builds: in each stack the even image is
 * the upper tile and the next odd one the lower.
 */
#include "table/reset.h"

#include <cmath>

#include "play/boards.h"
#include "shell/main_form.h"
#include "shell/talk_form.h"
#include "table/data.h"

namespace jc {

namespace {

constexpr int kLying[4][2] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}};

// Under the default rounding mode a half goes to the even neighbour: a design 35 at scale 0.5 is
// 17.5 and becomes 18, while 5 at that scale is 2.5 and becomes 2.
std::int16_t roundEven(float v) { return static_cast<std::int16_t>(std::nearbyint(v)); }

// First stacks: upper tile Left, Top and the lower tile's drop below it.
struct WallStart {
    float left, top, lowerDrop;
};
constexpr WallStart kWallStart[4] = {{809, 476, 22}, {164, 476, 20}, {236, 192, 16}, {748, 192, 20}};

struct Origin {
    int handX, handY, riverX, riverY;
};
constexpr Origin kOrigins[4] = {
    {19, 564, 358, 438}, {163, 192, 287, 238}, {842, 122, 635, 238}, {942, 560, 758, 438}};

// The upper tile must already be in its place, because its scaled position is read here; only the
// drop still needs scaling.
void placeLower(Image& lower, const Image& upper, int wall)
{
    lower.Move(upper.Left(), upper.Top() + kWallStart[wall].lowerDrop * Data.ScaleY);
}

} // namespace

std::int16_t ScaledX(int v) { return roundEven(static_cast<float>(v) * Data.ScaleX); }
std::int16_t ScaledY(int v) { return roundEven(static_cast<float>(v) * Data.ScaleY); }

// This changes only the sizes kept in Data. Images already on the table keep theirs until someone
// applies the new values.
void SetTileSizes(const int (&design)[4][2])
{
    for (int p = 0; p < 4; ++p) {
        Data.TileW[p] = ScaledX(design[p][0]);
        Data.TileH[p] = ScaledY(design[p][1]);
    }
}

void SetLyingTileSizes() { SetTileSizes(kLying); }

void ClearActionState()
{
    MainFormWindow& f = MainForm();
    Data.LastDiscardImage = -1;
    Data.BlinkPrevImage = -1;
    SetLyingTileSizes();
    for (int i = 0; i < 136; ++i)
        f.MJ_Image(i).SetVisible(false);
    for (int k = 0; k < 5; ++k) {
        f.Operation(k).SetEnabled(false);
        f.Operation(k).SetVisible(false);
    }
    for (QString& name : Data.SeatName)
        name.clear();
    // A spectator keeps the caption across this clearing.
    if (!Data.Spectating)
        f.Zhuang->SetCaption(QString());
}

void ResetTable()
{
    MainFormWindow& f = MainForm();
    // Everything is hidden before the walls are moved, and the tiles stay hidden afterwards, so
    // placing them here never shows a half-built wall.
    for (int i = 0; i < 136; ++i)
        f.MJ_Image(i).SetVisible(false);
    f.Time_Img->SetVisible(false);
    f.Number->SetVisible(false);
    for (int k = 0; k < 5; ++k)
        f.Operation(k).SetVisible(false);
    f.ZhiNan->SetVisible(false);
    f.Host->SetVisible(false);
    f.Zhuang->SetVisible(false);
    for (int i = 0; i < 3; ++i)
        f.Speak(i).SetVisible(false);
    f.Words->SetVisible(false);
    for (int i = 0; i < 6; ++i)
        f.Chi(i).SetVisible(false);
    for (int i = 0; i < 5; ++i)
        f.Gang(i).SetVisible(false);
    Talk().Hide();

    // The sizes come before the positions: walls 0 and 2 step by the width of the previous image.
    SetLyingTileSizes();
    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < 34; ++i) {
            Image& img = f.MJ_Image(34 * w + i);
            img.SetWidth(Data.TileW[w]);
            img.SetHeight(Data.TileH[w]);
        }

    const float x = Data.ScaleX, y = Data.ScaleY;
    for (int w = 0; w < 4; ++w) {
        Image& upper = f.MJ_Image(34 * w);
        upper.Move(kWallStart[w].left * x, kWallStart[w].top * y);
        if (w == 3)
            upper.BringToFront();
        placeLower(f.MJ_Image(34 * w + 1), upper, w);
    }

    // Each stack is placed from the upper tile of the stack before it, so k must rise from 1. Wall
    // 0 runs to the left, wall 1 up the screen, wall 2 to the right and wall 3 down.
    for (int k = 1; k <= 16; ++k) {
        for (int w = 0; w < 4; ++w) {
            Image& u = f.MJ_Image(34 * w + 2 * k);
            Image& lower = f.MJ_Image(34 * w + 2 * k + 1);
            const Image& p = f.MJ_Image(34 * w + 2 * k - 2);
            switch (w) {
            case 0:
                u.Move(p.Left() - p.Width(), p.Top());
                placeLower(lower, u, w);
                u.BringToFront();
                lower.SendToBack();
                break;
            case 1:
                // Side walls lean: each stack shifts 4 design units right and 15 up, so sixteen
                // steps take wall 1 from (164, 476) to (228, 236).
                u.Move(p.Left() + 4 * x, p.Top() - 15 * y);
                placeLower(lower, u, w);
                break;
            case 2:
                u.Move(p.Left() + p.Width(), p.Top());
                placeLower(lower, u, w);
                u.BringToFront();
                lower.SendToBack();
                break;
            case 3:
                u.Move(p.Left() + 4 * x, p.Top() + 15 * y);
                placeLower(lower, u, w);
                // Wall 3 grows down the screen, so each new stack must cover the one above it. The
                // lower tile is raised first so that its upper tile ends on top.
                lower.BringToFront();
                u.BringToFront();
                break;
            }
        }
    }

    // Wall 3 ends at design (812, 432), over the start of wall 0 at (809, 476), and was raised
    // after it; these two upper tiles are put back on top.
    f.MJ_Image(0).BringToFront();
    f.MJ_Image(2).BringToFront();
    // Wall 1 grows up the screen, so its stacks are raised from the last, 67 and 66, to the first,
    // 35 and 34. Nearer stacks then cover farther ones.
    for (int k = 0; k <= 16; ++k) {
        f.MJ_Image(67 - 2 * k).BringToFront();
        f.MJ_Image(66 - 2 * k).BringToFront();
    }
    f.MJ_Image(69).SendToBack();
    f.MJ_Image(71).SendToBack();

    for (int p = 0; p < 4; ++p) {
        SeatState& seat = Data.SeatRec[p];
        seat.HandX = ScaledX(kOrigins[p].handX);
        seat.HandY = ScaledY(kOrigins[p].handY);
        // The river position and its origin start out equal.
        seat.RiverX = seat.RiverX0 = ScaledX(kOrigins[p].riverX);
        seat.RiverY = seat.RiverY0 = ScaledY(kOrigins[p].riverY);
    }
}

// Account, SeatBit and the hand and river positions are left alone, so the players and the layout
// survive a new round.
void ResetRound()
{
    for (int p = 0; p < 4; ++p) {
        SeatState& seat = Data.SeatRec[p];
        seat.TotalScore = 0;
        seat.DealerFlag = false;
        // Tile keeps its old code here; an empty slot is known by SlotKind 0 and Img -1.
        for (TileEntry& e : seat.Hand) {
            e.SlotKind = 0;
            e.Img = -1;
        }
        seat.FirstConcealed = 4;
        seat.ConcealedCount = 0;
        seat.RedKongCount = 0;
        seat.WildKongCount = 0;
        // The start differs by position, so code using MeldEnd can't assume one value for all
        // four.
        seat.MeldEnd = p == 0 ? 3 : 4;
        Data.ResultTable[p][16] = 0;
        Data.RoundScore[p] = 0;
        Data.SeatName[p].clear();
    }
    Data.WildTile = -1;
    Data.DealDone = false;
    Data.DrawFromFront = true;
    Data.MayDiscard = false;
    Data.ArrivalCount = 0;
    Data.RevealedTiles = {};
    Data.RightDiscardImg = {};
    Data.RightDiscardCount = 0;
    Data.SpecialKongImg = {};
    Data.WinnerPos = -1;
    Data.ResultCount = 0;
    Data.InGame = false;
}

// The rings stay as they are: frames already received or queued belong to
// the coming hand (a ready mark, a chat line), and dropping half a frame would
// garble every frame after it. Only leaving the table empties them.
void ResetRoundFull() { ResetRound(); }

int WallStart(int dealerPos, const std::array<std::int16_t, 4>& dice)
{
    const int d1 = dice[0], d2 = dice[1], d3 = dice[2], d4 = dice[3];
    // Adding 13 keeps the wall number from going negative for two dice up to 12. With dealerPos 0
    // and dice 3, 4, 2, 5 the wall is 6 % 4 = 2, the stack count 2 * 17 + 14 = 48, and the image
    // 96, the upper tile of its stack.
    return ((((dealerPos + 13 - d1 - d2) % 4) * 17 + d1 + d2 + d3 + d4) * 2) % 136;
}

int TakeFromWallFront()
{
    const int img = Data.WallFront;
    Data.WallFront = static_cast<std::int16_t>((Data.WallFront + 1) % 136);
    return img;
}

int TakeFromWallBack()
{
    const int img = Data.WallBack;
    // From an even image the step is to the lower tile of the same stack; from an odd one, adding
    // 133 modulo 136 goes back three, to the upper tile of the stack before. So 134, 135, 132,
    // 133, and from 1 round to 134.
    Data.WallBack = static_cast<std::int16_t>((Data.WallBack + (Data.WallBack % 2 == 0 ? 1 : 133)) % 136);
    return img;
}

} // namespace jc
