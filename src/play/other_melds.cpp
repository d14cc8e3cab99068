/*
 * Turns claims by the other seats into melds in two steps: a Move function rearranges the slots
 * and counters, then the matching Lay function draws the result. MeldEnd is the last slot of the
 * meld being built, so both steps work on MeldEnd - 2 to MeldEnd, and only the Lay step moves it
 * on by 3. LastDiscardImage carries the claimed tile, or a kong's fourth, from one step to the
 * other. ShowAddedKong does both steps itself and also serves the own seat.
 */
#include "play/other_melds.h"

#include "play/claim_display.h"
#include "play/own_melds.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

// The lying back of positions 1..3 as a picture index.
int lyingBack(int pos) { return 36 * pos + 8; }

SeatState& seat(int pos) { return Data.SeatRec[static_cast<size_t>(pos)]; }

// Where slot s of a side or top seat lies along its hand row.
void placeMeldTile(int pos, int s, Image& img)
{
    // Uses the sizes that stand in TileW and TileH, so the caller has to set the lying size before
    // a meld is laid.
    const SeatState& r = seat(pos);
    const float sx = Data.ScaleX, sy = Data.ScaleY;
    const float w = Data.TileW[static_cast<size_t>(pos)], h = Data.TileH[static_cast<size_t>(pos)];
    switch (pos) {
    case 1: img.Move(r.HandX - 5 * s * sx, r.HandY + (h - 17 * sy) * s); break;
    case 2: img.Move(r.HandX - w * s, r.HandY); break;
    default: img.Move(r.HandX - 5 * s * sx - 10 * sx, r.HandY - (h - 17 * sy) * s); break;
    }
}

// The left seat's tiles cover the earlier ones, the right seat's lie under them.
void stackMeldTile(int pos, Image& img)
{
    if (pos == 1)
        img.BringToFront();
    else if (pos == 3)
        img.SendToBack();
}

void sizeTile(int pos, Image& img)
{
    img.SetWidth(Data.TileW[static_cast<size_t>(pos)]);
    img.SetHeight(Data.TileH[static_cast<size_t>(pos)]);
}

} // namespace

void PlaceMeldTile(int pos, int s, Image& img) { placeMeldTile(pos, s, img); }

int TurnedMeldTile(int pos)
{
    // The discarder's place is counted from the claiming seat: position 1 claiming from 3 gives 2.
    // ClaimedTileSlot counts from the meld's last tile, hence the 2 - ...; without an answer the
    // last tile is turned.
    const int rel = (Data.DiscarderPos - pos + 4) & 3;
    return 2 - ClaimedTileSlot(rel).value_or(0);
}

int FindPengMeld(int pos, std::int16_t tile)
{
    const SeatState& r = seat(pos);
    // MeldEnd already points at the next meld, so the last one laid starts at MeldEnd - 5. After
    // one meld of a side seat in slots 2 to 4, MeldEnd is 7 and only m = 2 is tried. The own melds
    // start one slot lower.
    for (int m = pos == 0 ? 1 : 2; m <= r.MeldEnd - 5; m += 3) {
        const TileEntry& e = HandSlot(pos, m);
        if ((e.Tile & 0xFF) == (tile & 0xFF) && e.SlotKind == SlotPeng)
            return m;
    }
    return -1;
}

void MoveChiPengSlots(int pos, std::int16_t kind, const ClaimTiles& tiles)
{
    SeatState& r = seat(pos);
    // With FirstConcealed and MeldEnd both 4 and 13 concealed tiles, slots 2 and 3 take the
    // entries of 4 and 5, slot 4 takes the discard, and the entry of 6 goes to 17. Slots 7 to 17
    // remain, 11 tiles. Slot 4 has to be read before the discard overwrites its image.
    const int me = r.MeldEnd, fc = r.FirstConcealed, cc = r.ConcealedCount;
    HandSlot(pos, me - 2) = HandSlot(pos, fc);
    HandSlot(pos, me - 1) = HandSlot(pos, fc + 1);
    HandSlot(pos, me).Img = Data.LastDiscardImage;
    // A peng records its tiles and kind because FindPengMeld looks for both when a fourth tile is
    // added later.
    if (kind == ClaimPeng) {
        for (int t = 0; t < 3; ++t) {
            TileEntry& e = HandSlot(pos, me - 2 + t);
            e.SlotKind = SlotPeng;
            e.Tile = tiles[static_cast<size_t>(t)];
        }
    }
    HandSlot(pos, fc + cc) = HandSlot(pos, fc + 2);
    r.ConcealedCount = static_cast<std::int16_t>(cc - 2);
    r.FirstConcealed = static_cast<std::int16_t>(fc + 3);
}

void LayOtherChiPeng(int pos, const ClaimTiles& tiles)
{
    SeatState& r = seat(pos);
    const int first = r.MeldEnd - 2;
    const int turned = TurnedMeldTile(pos);
    for (int t = 0; t < 3; ++t) {
        const int s = first + t;
        const TileEntry& e = HandSlot(pos, s);
        Image& img = SlotImage(e);
        SetTilePicture(e.Img, FacePicture(pos, tiles[static_cast<size_t>(t)]));
        placeMeldTile(pos, s, img);
        sizeTile(pos, img);
        if (t == turned)
            SetTilePicture(e.Img, lyingBack(pos));
        stackMeldTile(pos, img);
    }
    r.MeldEnd = static_cast<std::int16_t>(r.MeldEnd + 3);

    // The entry that went behind the row closes it.
    const int e = r.FirstConcealed + r.ConcealedCount - 1;
    Image& last = SlotImage(HandSlot(pos, e));
    const Image& before = SlotImage(HandSlot(pos, e - 1));
    const float sx = Data.ScaleX;
    switch (pos) {
    case 1: last.Move(before.Left() - 5 * sx, before.Top() + 0.65f * Data.TileW[1]); break;
    case 2: last.SetLeft(r.HandX - Data.TileW[2] * (e + 1.3f)); break;
    default: last.Move(before.Left() - 5 * sx, before.Top() - 0.65f * Data.TileW[3]); break;
    }
}

void MoveKongSlots(int pos, std::int16_t kind)
{
    SeatState& r = seat(pos);
    const int me = r.MeldEnd, fc = r.FirstConcealed, cc = r.ConcealedCount;
    // Copied from the top down: the meld's last slot may be the first concealed one.
    HandSlot(pos, me) = HandSlot(pos, fc);
    HandSlot(pos, me - 1) = HandSlot(pos, fc + 1);
    HandSlot(pos, me - 2) = HandSlot(pos, fc + 2);
    // Has to use the old count to reach the last tile. Only three tiles are taken off here;
    // LayOtherKong takes off the fourth of a concealed kong, so the two calls belong together.
    if (kind == ClaimAnGang)
        Data.LastDiscardImage = HandSlot(pos, fc + cc - 1).Img;
    r.ConcealedCount = static_cast<std::int16_t>(cc - 3);
    r.FirstConcealed = static_cast<std::int16_t>(fc + 3);
}

void LayOtherKong(int pos, std::int16_t kind, const ClaimTiles& tiles)
{
    SeatState& r = seat(pos);
    const bool concealed = kind == ClaimAnGang;
    Image& fourth = MainForm().MJ_Image(Data.LastDiscardImage);
    fourth.BringToFront();
    sizeTile(pos, fourth);
    const int first = r.MeldEnd - 2;
    const int turned = TurnedMeldTile(pos);
    for (int t = 0; t < 3; ++t) {
        const int s = first + t;
        const TileEntry& e = HandSlot(pos, s);
        Image& img = SlotImage(e);
        placeMeldTile(pos, s, img);
        stackMeldTile(pos, img);
        const bool back = concealed || t == turned;
        SetTilePicture(e.Img, back ? lyingBack(pos) : FacePicture(pos, tiles[static_cast<size_t>(t)]));
    }
    const Image& middle = SlotImage(HandSlot(pos, r.MeldEnd - 1));
    const float sy = Data.ScaleY;
    if (pos == 2) {
        fourth.Move(r.HandX - Data.TileW[2] * (r.MeldEnd - 1), r.HandY - 18 * sy);
    } else {
        fourth.Move(middle.Left(), middle.Top() - 18 * sy);
        // Laying the left seat's three tiles raised each of them, so the fourth has to come to the
        // front again. The top seat's tiles are not restacked, and the first raise is enough
        // there.
        fourth.BringToFront();
    }
    if (concealed) {
        SetTilePicture(Data.LastDiscardImage, lyingBack(pos));
        r.ConcealedCount = static_cast<std::int16_t>(r.ConcealedCount - 1);
    } else {
        SetTilePicture(Data.LastDiscardImage, FacePicture(pos, tiles[2]));
    }
    r.MeldEnd = static_cast<std::int16_t>(r.MeldEnd + 3);
}

void ShowAddedKong(int pos, const ClaimTiles& tiles)
{
    SeatState& r = seat(pos);
    const int slot = r.MeldEnd - 2;
    if (pos > 0) {
        TileEntry& e = HandSlot(pos, slot);
        // The last concealed entry is parked in the first slot of the next meld, hidden until it
        // has its place and face. MeldEnd stays, since the tile joins a meld that is already laid.
        e = HandSlot(pos, r.FirstConcealed + r.ConcealedCount - 1);
        SlotImage(e).SetVisible(false);
        Data.LastDiscardImage = e.Img;
        Data.LastDiscardTile = tiles[2];
        r.ConcealedCount = static_cast<std::int16_t>(r.ConcealedCount - 1);
    }
    Image& added = SlotImage(HandSlot(pos, slot));
    added.BringToFront();
    sizeTile(pos, added);
    if (pos == 0) {
        // Runs after sizeTile, because it changes TileW and TileH to the standing size, and before
        // the count drops, because it closes the row using the old count.
        ShowOwnAddGang(Data.GangChoice[0]);
        r.ConcealedCount = static_cast<std::int16_t>(r.ConcealedCount - 1);
    }
    const int m = FindPengMeld(pos, tiles[2]);
    // Without a matching peng the tile gets no new place or face here; otherwise it goes on the
    // middle tile, slightly raised.
    if (m >= 0) {
        const float sx = Data.ScaleX, sy = Data.ScaleY;
        const int mid = m + 1;
        switch (pos) {
        case 0: added.Move(SlotImage(HandSlot(0, mid)).Left(), r.HandY - 18 * sy); break;
        case 1: added.Move(r.HandX - 5 * mid * sx, r.HandY + mid * (Data.TileH[1] - 17 * sy) - 17 * sy); break;
        case 2: added.Move(r.HandX - mid * Data.TileW[2], r.HandY - 18 * sy); break;
        default: added.Move(SlotImage(HandSlot(3, mid)).Left(), r.HandY - mid * (Data.TileH[3] - 17 * sy) - 17 * sy); break;
        }
        SetTilePicture(HandSlot(pos, slot).Img, FacePicture(pos, tiles[2]));
    }
    if (pos > 0)
        added.SetVisible(true);
}

} // namespace jc
