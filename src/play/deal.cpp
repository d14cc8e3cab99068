/*
 * Puts dealt and drawn tiles into a seat's hand slots and on the screen, after moving a discard
 * still lying in the centre into its thrower's river. DealTiles drives it: river first, then tile
 * sizes, slot checks and the raised ConcealedCount, then dealOwn for position 0 or standing backs
 * for the others. Hand slots run from FirstConcealed for ConcealedCount entries, and new tiles go
 * right behind them. TileW and TileH are shared working sizes, so river and hand steps each set
 * them before placing images.
 */
#include "play/deal.h"

#include <cmath>

#include "connection/lobby.h"
#include "platform/runtime_error.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

std::int16_t round16(float v) { return static_cast<std::int16_t>(std::nearbyint(v)); }

void setTileSize(int p, const int (&size)[4][2])
{
    Data.TileW[static_cast<size_t>(p)] = ScaledX(size[p][0]);
    Data.TileH[static_cast<size_t>(p)] = ScaledY(size[p][1]);
}

// The discard in the centre goes into its discarder's river.
void discardIntoRiver(std::uint8_t seat)
{
    const int p = Data.LastDiscarder;
    if (p > 3)
        return;
    // The own discard waits for the seat after us to draw.
    if (p == 0 && seat != Data.SeatRec[3].SeatBit)
        return;
    // LayInRiver leaves the lying size in TileW and TileH, so the standing size is put back right
    // after it.
    LayInRiver(p, Data.LastDiscardImage);
    setTileSize(p, HandTileSize);
    Data.DiscardBlinkCount = 3;
}

void dealOwn(int s, int count, const std::array<std::int16_t, 4>& tiles)
{
    MainFormWindow& f = MainForm();
    SeatState& seat = Data.SeatRec[0];
    const float tw = Data.TileW[0], th = Data.TileH[0];
    if (count == 4) {
        for (int k = 0; k < 4; ++k, ++s) {
            TileEntry& e = seat.Hand[static_cast<size_t>(s)];
            e.Tile = tiles[static_cast<size_t>(k)] & 0xFF;
            e.SlotKind = SlotConcealed;
            e.Img = static_cast<std::int16_t>(TakeFromWallFront());
            SetTilePicture(e.Img, 144 + TileIndex(e.Tile));
            f.MJ_Image(e.Img).SetBounds(seat.HandX + tw * static_cast<float>(s), seat.HandY, tw, th);
        }
        return;
    }

    // ConcealedCount already includes the new tile, so the loop stops one slot short of it: with
    // FirstConcealed 4 and a count of 14 it moves slots 4 to 16, and the new tile takes s = 17.
    if (Data.DealDone) {
        // A draw in play: the rest of the hand closes up (and a raised tile
        // comes down) before the new tile arrives.
        for (int k = seat.FirstConcealed; k <= seat.FirstConcealed + seat.ConcealedCount - 2; ++k)
            f.MJ_Image(seat.Hand[static_cast<size_t>(k)].Img).Move(seat.HandX + tw * static_cast<float>(k), seat.HandY);
        if (!Data.DrawFromFront)
            SortHand(0, seat.ConcealedCount - 1);
    }
    TileEntry& e = seat.Hand[static_cast<size_t>(s)];
    e.Tile = tiles[3] & 0xFF;
    e.SlotKind = SlotConcealed;
    const bool fromFront = Data.DrawFromFront;
    e.Img = static_cast<std::int16_t>(fromFront ? TakeFromWallFront() : TakeFromWallBack());
    SetTilePicture(e.Img, 144 + TileIndex(e.Tile));
    float left = seat.HandX + tw * static_cast<float>(s);
    if (!fromFront || Data.DealDone)
        left += tw / 2;
    f.MJ_Image(e.Img).SetBounds(left, seat.HandY, tw, th);

    // A dealer's thirteenth tile must not trigger the sort, because a fourteenth still follows.
    // DealDone is still false for the last tile of the deal, since DealTiles sets it after this
    // display.
    const bool complete = seat.ConcealedCount == 14 || (!seat.DealerFlag && seat.ConcealedCount == 13);
    if (!Data.DealDone && complete) {
        // The whole hand turns face down for a moment and comes back sorted.
        for (int k = seat.FirstConcealed; k <= seat.FirstConcealed + seat.ConcealedCount - 1; ++k)
            SetTilePicture(seat.Hand[static_cast<size_t>(k)].Img, 7);
        SleepSeconds(1.0f);
        SortHand(0, seat.ConcealedCount);
    }
}

} // namespace

// Position 3's river lies behind the walls; its columns are restacked so
// that earlier tiles cover later ones and a newer column covers an older one.
void RestackRightRiver(int img)
{
    const int count = Data.RightDiscardCount;
    CheckIndex(count, 0, static_cast<long long>(Data.RightDiscardImg.size()) - 1, "right river");
    Data.RightDiscardImg[static_cast<size_t>(count)] = static_cast<std::int16_t>(img);
    const int n = ++Data.RightDiscardCount;
    MainFormWindow& f = MainForm();
    // Raises from the higher index down, so the lowest index comes up last and ends on top.
    auto front = [&f](int from, int to) {
        for (int i = from; i >= to; --i)
            f.MJ_Image(Data.RightDiscardImg[static_cast<size_t>(i)]).BringToFront();
    };
    // With 18 tiles the column is 2: tiles 15 to 8 are raised first, then 17 and 16, which puts
    // the newest column over the one before it.
    const int column = (n - 1) / 8;
    if (column >= 2)
        front(8 * column - 1, 8 * column - 8);
    front(n - 1, 8 * column);
}

RiverPlace LayInRiver(int p, int img)
{
    CheckIndex(p, 0, 3, "river position");
    MainFormWindow& f = MainForm();
    SeatState& s = Data.SeatRec[static_cast<size_t>(p)];
    setTileSize(p, RiverTileSize);
    const float tw = Data.TileW[static_cast<size_t>(p)], th = Data.TileH[static_cast<size_t>(p)];
    const float sx = Data.ScaleX, sy = Data.ScaleY;
    const RiverPlace laid{s.RiverX, s.RiverY};
    Image& tile = f.MJ_Image(img);
    tile.SetBounds(s.RiverX, s.RiverY, tw, th);
    // The step between side tiles and the divisor that counts them: at scale 1 a height of 35
    // gives 18. A step rounded to 0 skips the wrap instead of dividing by zero.
    const int d = round16(th - 17 * sy);
    switch (p) {
    case 0:
        tile.SendToBack();
        s.RiverX = round16(s.RiverX + tw);
        // Integer division counts the tiles in the row: at width 36 the cursor stands 288 past
        // RiverX0 after the eighth, 288 / 36 is 8, and the next row starts 32 higher at scale 1.
        if ((s.RiverX - s.RiverX0) / static_cast<int>(tw) == 8) {
            s.RiverX = s.RiverX0;
            s.RiverY = round16(s.RiverY - th + 18 * sy);
        }
        break;
    case 1:
        tile.BringToFront();
        s.RiverY = round16(s.RiverY + th - 17 * sy);
        s.RiverX = static_cast<std::int16_t>(s.RiverX - 5);
        if (d != 0 && (s.RiverY - s.RiverY0) / d == 8) {
            s.RiverY = s.RiverY0;
            // Each tile leaned 5 unscaled pixels to the left, so adding 40 takes back the drift of
            // eight. The next column then lies 43 to the right at scale 1; position 3 does the
            // same towards the left.
            s.RiverX = round16(s.RiverX + 40 + tw - 5 * sx);
        }
        break;
    case 2:
        tile.BringToFront();
        s.RiverX = round16(s.RiverX - tw);
        if ((s.RiverX0 - s.RiverX) / static_cast<int>(tw) == 8) {
            s.RiverX = s.RiverX0;
            s.RiverY = round16(s.RiverY + th - 14 * sy);
        }
        break;
    default:
        tile.SendToBack();
        s.RiverY = round16(s.RiverY - th + 17 * sy);
        s.RiverX = static_cast<std::int16_t>(s.RiverX - 5);
        if (d != 0 && (s.RiverY0 - s.RiverY) / d == 8) {
            s.RiverY = s.RiverY0;
            s.RiverX = round16(s.RiverX + 40 - tw + 5 * sx);
        }
        RestackRightRiver(img);
        break;
    }
    return laid;
}

TilePlace StandingPlace(int pos, int s, bool apart)
{
    const SeatState& seat = Data.SeatRec[static_cast<size_t>(pos & 3)];
    const float tw = Data.TileW[static_cast<size_t>(pos & 3)];
    const float sx = Data.ScaleX, sy = Data.ScaleY;
    switch (pos) {
    case 1:
        return {seat.HandX - 5 * sx * static_cast<float>(s),
                seat.HandY + 0.5f * tw * static_cast<float>(s) + (apart ? 10 * sy : 0)};
    case 2: return {seat.HandX - tw * static_cast<float>(s) - (apart ? 10 * sx : 0), static_cast<float>(seat.HandY)};
    default:
        // The right seat counts from s + 1, so slot 0 is already one step away from the hand
        // origin, and its row climbs where the left seat's descends.
        return {seat.HandX - 5 * sx * static_cast<float>(s + 1),
                seat.HandY - 0.5f * tw * static_cast<float>(s + 1) - (apart ? 10 * sy : 0)};
    }
}

void PlaceStandingBack(int image, int pos, int s, bool apart)
{
    Image& img = MainForm().MJ_Image(image);
    const TilePlace at = StandingPlace(pos, s, apart);
    img.SetBounds(at.left, at.top, Data.TileW[static_cast<size_t>(pos)], Data.TileH[static_cast<size_t>(pos)]);
    SetTilePicture(image, 36 * pos + 7);
    if (pos == 1)
        img.BringToFront();
    else if (pos == 3)
        img.SendToBack();
}

int HeldSeatPosition(std::uint8_t seat)
{
    // The answer is compared with the seat it names, so a bit without a holder stops here instead
    // of changing another seat's hand.
    const int pos = ScreenPosition(seat);
    if (Data.SeatRec[static_cast<size_t>(pos)].SeatBit != seat)
        throw RuntimeError("no seat holds seat bit " + std::to_string(seat));
    return pos;
}

void CheckTileCode(int code)
{
    // The high digit is the suit and the low one the rank: 0x29 passes as suit 2, rank 9, while
    // 0x18 fails because suit 1 ends at 7. Bits above the low byte fail too, so callers mask
    // first.
    const int suit = (code >> 4) & 15, rank = code & 15;
    const bool honour = suit == 1 && rank >= 1 && rank <= 7;
    const bool suited = (suit == 2 || suit == 4 || suit == 8) && rank >= 1 && rank <= 9;
    if ((code & ~0xFF) != 0 || !(honour || suited))
        throw RuntimeError("not a tile code: " + std::to_string(code));
}

void DealTiles(std::uint8_t seat, int count, const std::array<std::int16_t, 4>& tiles)
{
    WithErrorExit([&] {
        if (!Data.DiscardTaken && Data.LastDiscardImage >= 0) {
            if (count == 1)
                SleepSeconds(0.4f);
            discardIntoRiver(seat);
        }
        Data.DiscardTaken = false;

        const int pos = HeldSeatPosition(seat);
        for (int p = 0; p < 4; ++p)
            setTileSize(p, HandTileSize);
        SeatState& hand = Data.SeatRec[static_cast<size_t>(pos)];
        const int s = hand.FirstConcealed + hand.ConcealedCount;
        CheckIndex(s, 0, 17, "hand slot");
        // Both ends are checked before the count changes: with 4 + 12 slots in use, a group of
        // four would end at 19 and is refused.
        CheckIndex(s + count - 1, 0, 17, "hand slot");
        if (pos == 0) {
            for (int k = count == 4 ? 0 : 3; k < 4; ++k)
                CheckTileCode(tiles[static_cast<size_t>(k)] & 0xFF);
        }
        hand.ConcealedCount = static_cast<std::int16_t>(hand.ConcealedCount + count);

        if (pos == 0) {
            dealOwn(s, count, tiles);
        } else if (count == 1 && !Data.DrawFromFront) {
            // The replacement tile after a kong comes from the back of the wall.
            TileEntry& e = hand.Hand[static_cast<size_t>(s)];
            e.Img = static_cast<std::int16_t>(TakeFromWallBack());
            e.SlotKind = SlotConcealed;
            PlaceStandingBack(e.Img, pos, s, true);
        } else {
            // The count is already raised, so 14 picks out the dealer's last tile of the deal,
            // which stands apart although DealDone is not set yet.
            const bool apart = count == 1 && (Data.DealDone || hand.ConcealedCount == 14);
            for (int k = 0; k < count; ++k) {
                TileEntry& e = hand.Hand[static_cast<size_t>(s + k)];
                e.Img = static_cast<std::int16_t>(TakeFromWallFront());
                e.SlotKind = SlotConcealed;
                PlaceStandingBack(e.Img, pos, s + k, apart);
            }
        }

        // The deal has five single tiles: one for each seat after three groups of four, and the
        // dealer's fourteenth. Testing after the display lets the fifth still be shown as part of
        // the deal.
        if (count == 1 && ++Data.SingleDraws == 5)
            Data.DealDone = true;
        // Drawing from the back holds for one call; whoever needs it again has to clear the flag
        // again.
        Data.DrawFromFront = true;
    });
}

} // namespace jc
