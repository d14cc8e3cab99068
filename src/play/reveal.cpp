/*
 * Collects the tiles the other three seats show at the end of a hand and turns all hands face up
 * together once the last one is complete. RevealHand maps the seat bit to a screen position, and
 * StoreRevealedTiles appends the tiles to that position's row and hand slots while counting its
 * ConcealedCount down. When that count is 0 for positions 1 to 3 the drawing starts, and from then
 * on the length of those hands comes from RevealedCount. The own hand has no row and keeps using
 * ConcealedCount.
 */
#include "play/reveal.h"

#include "platform/runtime_error.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

// The sizes of the face-up hands: standing own tiles, lying tiles elsewhere.
constexpr int kRevealSizes[4][2] = {{48, 60}, {45, 35}, {36, 39}, {45, 35}};

TileEntry& handSlot(SeatState& seat, int slot)
{
    CheckIndex(slot, 0, 17, "hand slot");
    return seat.Hand[static_cast<size_t>(slot)];
}

void showOwnHand()
{
    MainFormWindow& f = MainForm();
    SeatState& own = Data.SeatRec[0];
    if (Data.Spectating) {
        // The watched hand shows every face, also where the sort kept a tile.
        SortHand(0, own.ConcealedCount);
        for (int s = own.FirstConcealed; s < own.FirstConcealed + own.ConcealedCount; ++s) {
            const TileEntry& e = handSlot(own, s);
            // Position p has its face-up pictures from 36 * p on, which puts the four sets at 0,
            // 36, 72 and 108. The watched hand takes the set after them, from 144.
            SetTilePicture(e.Img, 144 + TileIndex(e.Tile));
            Image& img = f.MJ_Image(e.Img);
            img.SetWidth(Data.TileW[0]);
            img.SetHeight(Data.TileH[0]);
        }
        return;
    }
    for (int s = own.FirstConcealed; s < own.FirstConcealed + own.ConcealedCount; ++s) {
        const TileEntry& e = handSlot(own, s);
        SetTilePicture(e.Img, TileIndex(e.Tile));
    }
}

// The tile won on another seat's discard, laid beside the winner's hand.
void placeWinningTile(int p, int r)
{
    MainFormWindow& f = MainForm();
    SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
    SetTilePicture(Data.LastDiscardImage, 36 * p + TileIndex(Data.LastDiscardTile));
    Image& won = f.MJ_Image(Data.LastDiscardImage);
    won.SetWidth(Data.TileW[p]);
    won.SetHeight(Data.TileH[p]);
    // The last revealed tile. This needs r of at least 1, which the caller checks; with 0 it would
    // name the slot before the concealed tiles.
    const Image& last = f.MJ_Image(handSlot(seat, seat.FirstConcealed + r - 1).Img);
    switch (p) {
    case 1:
        // The side hands overlap by 13 scaled units, the lower tile covering the upper one.
        // Position 1 grows downward, so its new tile goes to the front; position 3 grows upward,
        // so its new tile goes to the back.
        won.Move(last.Left() - 5 * Data.ScaleX, last.Top() + Data.TileH[1] - 13 * Data.ScaleY);
        won.BringToFront();
        break;
    case 2:
        won.Move(seat.HandX - Data.TileW[2] * (seat.FirstConcealed + r) - 5 * Data.ScaleX, seat.HandY);
        break;
    default:
        won.Move(last.Left() - 5 * Data.ScaleX, last.Top() - Data.TileH[3] + 13 * Data.ScaleY);
        won.SendToBack();
        break;
    }
}

void showOtherHand(int p)
{
    MainFormWindow& f = MainForm();
    SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
    // ConcealedCount is 0 by now, so the length comes from the row. A winner with r = 13 gets the
    // discard laid beside the hand, as 11 % 3 is 2; with r = 14 it is 12 % 3 = 0 and nothing is
    // added.
    const int r = RevealedCount(p);
    SortHand(static_cast<std::uint8_t>(p), r);
    for (int s = seat.FirstConcealed; s < seat.FirstConcealed + r; ++s) {
        Image& img = f.MJ_Image(handSlot(seat, s).Img);
        img.SetWidth(Data.TileW[p]);
        img.SetHeight(Data.TileH[p]);
    }
    // 3n + 2 tiles hold the winning tile already: a self-drawn win.
    if (p == Data.WinnerPos && r > 0 && (r - 2) % 3 != 0)
        placeWinningTile(p, r);
}

} // namespace

int RevealPosition(std::uint8_t seat)
{
    // The position only counts when its seat really holds this bit; otherwise the result is -1,
    // which RevealHand drops just as it drops the own position 0.
    const int p = ScreenPosition(seat);
    return Data.SeatRec[static_cast<size_t>(p)].SeatBit == seat ? p : -1;
}

int RevealedCount(int p)
{
    CheckIndex(p, 1, 3, "reveal position");
    // A zero ends the row, so the row has to be all zero before a new hand; tiles left over would
    // count as revealed.
    const auto& row = Data.RevealedTiles[static_cast<size_t>(p - 1)];
    for (int i = 0; i < 14; ++i)
        if (row[static_cast<size_t>(i)] == 0)
            return i;
    return 14;
}

bool StoreRevealedTiles(int p, const std::array<std::int16_t, 4>& tiles)
{
    CheckIndex(p, 1, 3, "reveal position");
    SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
    auto& row = Data.RevealedTiles[static_cast<size_t>(p - 1)];
    int i = RevealedCount(p);
    // ConcealedCount cuts the last message short. Thirteen tiles arrive as 4, 4, 4 and 1: the
    // fourth call starts at i = 12, takes tiles[3] alone and ignores the rest.
    for (int k = 0; k < 4 && seat.ConcealedCount > 0; ++k) {
        CheckIndex(i, 0, 17, "revealed tile");
        const std::int16_t t = tiles[static_cast<size_t>(3 - k)];
        row[static_cast<size_t>(i)] = t;
        handSlot(seat, seat.FirstConcealed + i).Tile = t;
        --seat.ConcealedCount;
        ++i;
    }
    for (int q = 1; q <= 3; ++q)
        if (Data.SeatRec[static_cast<size_t>(q)].ConcealedCount != 0)
            return false;
    return true;
}

void RevealHand(std::uint8_t seat, const std::array<std::int16_t, 4>& tiles)
{
    SetTileSizes(kRevealSizes);
    const int p = RevealPosition(seat);
    // The own hand is known; a seat bit nobody holds names no hand.
    if (p <= 0)
        return;
    // A further message for a complete seat stores nothing, yet the result is still true when the
    // others are done, and the hands are drawn again.
    if (!StoreRevealedTiles(p, tiles))
        return;
    showOwnHand();
    for (int q = 1; q <= 3; ++q)
        showOtherHand(q);
}

} // namespace jc
