// Deals and draws of the watched table: wall images into a seat's hand row.
#include "connection/lobby.h"
#include "platform/runtime_error.h"
#include "play/claim_display.h"
#include "play/deal.h"
#include "shell/main_form.h"
#include "spectator/side_view.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

Image* SideImage(int img)
{
    if (img == -1)
        return nullptr;
    CheckIndex(img, 0, 135, "tile image");
    return &MainForm().MJ_Image(img);
}

int SideFacePicture(int p, int code)
{
    CheckTileCode(code);
    return 36 * (p & 3) + TileIndex(code);
}

void SidePlaceWatched(int img, int s)
{
    if (Image* im = SideImage(img))
        im->Move(Data.SeatRec[0].HandX + static_cast<float>(ScaledX(HandTileSize[0][0])) * static_cast<float>(s),
                 Data.SeatRec[0].HandY);
}

namespace {

bool watchedVisible() { return Data.Player[0].HandVisible != 0; }

// One tile of the watched seat at slot s, face up while the hand is shown.
void layWatched(int img, int s, int code)
{
    Image& im = MainForm().MJ_Image(img);
    im.SetBounds(Data.SeatRec[0].HandX + Data.TileW[0] * static_cast<float>(s), Data.SeatRec[0].HandY, Data.TileW[0],
                 Data.TileH[0]);
    SetTilePicture(img, watchedVisible() ? 144 + SideFacePicture(0, code) : 7);
}

TileEntry& enter(int p, int s, int img, int code)
{
    TileEntry& e = HandSlot(p, s);
    e.Img = static_cast<std::int16_t>(img);
    e.SlotKind = SlotConcealed;
    if (p == 0)
        e.Tile = static_cast<std::int16_t>(code);
    return e;
}

void drawWatched(int s, int code)
{
    SeatState& seat = Data.SeatRec[0];
    const bool inPlay = Data.DealDone;
    if (inPlay)
        for (int k = seat.FirstConcealed; k <= seat.FirstConcealed + seat.ConcealedCount - 2; ++k)
            SidePlaceWatched(HandSlot(0, k).Img, k);
    const bool fromFront = Data.DrawFromFront;
    const int img = fromFront ? TakeFromWallFront() : TakeFromWallBack();
    enter(0, s, img, code);
    layWatched(img, s, code);
    if (!fromFront || inPlay) {
        Image& im = MainForm().MJ_Image(img);
        im.SetLeft(im.Left() + Data.TileW[0] / 2.0f);
    }

    const bool complete = seat.ConcealedCount == 14 || (seat.ConcealedCount == 13 && !seat.DealerFlag);
    if (watchedVisible() && !inPlay && complete && Data.SpectatorLive) {
        for (int k = seat.FirstConcealed; k < seat.FirstConcealed + seat.ConcealedCount; ++k)
            if (SideImage(HandSlot(0, k).Img))
                SetTilePicture(HandSlot(0, k).Img, 7);
        SleepSeconds(0.8f);
        // Back face up and sorted, as the own hand comes back after the deal.
        SortHand(0, seat.ConcealedCount);
    }
}

} // namespace

void SideAddTiles(std::uint8_t seat, int count, const std::array<std::int16_t, 4>& tiles)
{
    WithErrorExit([&] {
        const int p = ScreenPosition(seat);
        SetTileSizes(HandTileSize);
        SeatState& hand = Data.SeatRec[static_cast<size_t>(p)];
        const int n = count == 1 ? 1 : 4;
        const int s = hand.FirstConcealed + hand.ConcealedCount;
        CheckIndex(s, 0, 17, "hand slot");
        CheckIndex(s + n - 1, 0, 17, "hand slot");
        if (p == 0 && watchedVisible())
            for (int k = n == 1 ? 3 : 0; k < 4; ++k)
                CheckTileCode(tiles[static_cast<size_t>(k)] & 0xFF);
        hand.ConcealedCount = static_cast<std::int16_t>(hand.ConcealedCount + n);

        if (p == 0 && n == 4) {
            for (int k = 0; k < 4; ++k) {
                const int img = TakeFromWallFront();
                enter(0, s + k, img, tiles[static_cast<size_t>(k)] & 0xFF);
                layWatched(img, s + k, tiles[static_cast<size_t>(k)] & 0xFF);
            }
        } else if (p == 0) {
            drawWatched(s, tiles[3] & 0xFF);
        } else {
            const bool fromBack = n == 1 && !Data.DrawFromFront;
            for (int k = 0; k < n; ++k) {
                const int img = fromBack ? TakeFromWallBack() : TakeFromWallFront();
                enter(p, s + k, img, 0);
                PlaceStandingBack(img, p, s + k, false);
            }
            // The watched seat's wild-tile stack stands over the left hand's end.
            if (p == 1)
                for (int k = 0; k < Data.SeatRec[0].WildKongCount && k < 4; ++k)
                    if (Image* im = SideImage(Data.SpecialKongImg[0][static_cast<size_t>(4 + k)]))
                        im->BringToFront();
        }

        // A deal of four only happens at a hand's start: a spectator who
        // arrived between hands watches this one live from here on.
        if (n == 4)
            Data.SpectatorLive = true;
        // The fifth single tile of a hand ends the deal, as in the own game.
        if (n == 1 && ++Data.SingleDraws == 5)
            Data.DealDone = true;
        Data.DrawFromFront = true;
    });
}

} // namespace jc
