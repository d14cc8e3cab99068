/*
 * Carries out a claim announced by the server on the table. ShowClaimAction sets the tile sizes,
 * turns the seat bit into a screen position, books a kong, announces another seat's claim and then
 * branches by kind to the meld displays. The own seat's counters are moved on here after its chi,
 * peng or new kong is shown, so the display code still finds the meld's slots at the old MeldEnd.
 * An error on the way ends the program through WithErrorExit.
 */
#include "play/claim_display.h"

#include "connection/lobby.h"
#include "platform/runtime_error.h"
#include "play/boards.h"
#include "play/claim_bubble.h"
#include "play/deal.h"
#include "play/other_melds.h"
#include "play/own_melds.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

// Width and height by screen position.
constexpr int kMeldSizes[4][2] = {{45, 60}, {45, 35}, {34, 40}, {45, 35}};

SeatState& seat(int pos) { return Data.SeatRec[static_cast<size_t>(pos)]; }

// A meld takes three slots, so an own peng turns ConcealedCount 13 into 11 and MeldEnd 3 into 6,
// which makes slots 4 to 6 the next meld's.
void addCounters(int pos, int concealed, int first, int meldEnd)
{
    SeatState& r = seat(pos);
    r.ConcealedCount = static_cast<std::int16_t>(r.ConcealedCount + concealed);
    r.FirstConcealed = static_cast<std::int16_t>(r.FirstConcealed + first);
    r.MeldEnd = static_cast<std::int16_t>(r.MeldEnd + meldEnd);
}

// Sizes the meld's three slots, 4 to 6 when MeldEnd is 6. For the own seat it must run before
// addCounters moves MeldEnd on.
void sizeMeldSlots(int pos)
{
    const SeatState& r = seat(pos);
    for (int s = r.MeldEnd - 2; s <= r.MeldEnd; ++s) {
        Image& img = SlotImage(HandSlot(pos, s));
        img.SetWidth(Data.TileW[static_cast<size_t>(pos)]);
        img.SetHeight(Data.TileH[static_cast<size_t>(pos)]);
    }
}

void showChiPeng(int pos, std::int16_t kind, const ClaimTiles& tiles)
{
    if (pos > 0) {
        MoveChiPengSlots(pos, kind, tiles);
        LayOtherChiPeng(pos, tiles);
        return;
    }
    if (kind == ClaimChi)
        ShowOwnChi(Data.ChiChoice[0], Data.ChiChoice[1], tiles);
    else
        ShowOwnPeng(tiles);
    // Two tiles leave the hand; the third of the meld is the discard.
    addCounters(0, -2, 3, 3);
}

void showKong(int pos, std::int16_t kind, const ClaimTiles& tiles)
{
    Data.DrawFromFront = false;
    Data.DiscardTaken = true;
    if (pos > 0)
        MoveKongSlots(pos, kind);
    sizeMeldSlots(pos);
    if (pos > 0) {
        LayOtherKong(pos, kind, tiles);
        return;
    }
    if (kind == ClaimMingGang) {
        ShowOwnMingGang(Data.GangChoice[0], tiles);
        // Three own tiles join the discard, while a concealed kong below uses four own tiles. Both
        // fill three slots.
        addCounters(0, -3, 3, 3);
    } else {
        ShowOwnAnGang(Data.GangChoice[0], tiles);
        addCounters(0, -4, 3, 3);
    }
}

// The first win of the hand colours the names on the settlement board; an own
// win on a discard puts the won tile beside the hand.
void showWin(int pos)
{
    // MarkFirstWin stands first because it must run for every seat; with the tests swapped,
    // another seat's win would go unmarked.
    if (!MarkFirstWin(pos) || pos != 0)
        return;
    // Back to the standing tile size, since ShowClaimAction has just set the meld sizes.
    Data.TileW[0] = ScaledX(48);
    Data.TileH[0] = ScaledY(78);
    const SeatState& r = seat(0);
    // A count of 2, 5, 8, 11 or 14 already includes the winning tile. With 13, (13 - 2) % 3 is 2,
    // so the discard is placed beside the hand.
    if ((r.ConcealedCount - 2) % 3 == 0)
        return;
    const Image& last = SlotImage(HandSlot(0, r.FirstConcealed + r.ConcealedCount - 1));
    Image& won = MainForm().MJ_Image(Data.LastDiscardImage);
    won.SetBounds(last.Left() + Data.TileW[0], r.HandY, Data.TileW[0], Data.TileH[0]);
    SetTilePicture(Data.LastDiscardImage, FacePicture(0, Data.LastDiscardTile));
}

// The left seat's later tiles cover the earlier ones, the right seat's lie
// under them.
void orderSideSeat(int pos)
{
    if (pos != 1 && pos != 3)
        return;
    const SeatState& r = seat(pos);
    // Raising the tiles in slot order leaves the last on top; sending them back in the same order
    // leaves it lowest.
    for (int s = r.FirstConcealed; s < r.FirstConcealed + r.ConcealedCount; ++s) {
        Image& img = SlotImage(HandSlot(pos, s));
        if (pos == 1)
            img.BringToFront();
        else
            img.SendToBack();
    }
}

} // namespace

bool MarkFirstWin(int pos)
{
    // A negative WinnerPos means that nobody has won this hand yet.
    if (Data.WinnerPos >= 0)
        return false;
    ScoreForm& score = Score();
    for (int i = 0; i < 4; ++i)
        score.ID(i).SetForeColorNumber(0xFF00);
    Data.WinnerPos = static_cast<std::int16_t>(pos);
    score.ID(pos).SetForeColorNumber(0xFF);
    return true;
}

TileEntry& HandSlot(int pos, int s)
{
    CheckIndex(pos, 0, 3, "screen position");
    CheckIndex(s, 0, 17, "hand slot");
    return Data.SeatRec[static_cast<size_t>(pos)].Hand[static_cast<size_t>(s)];
}

Image& SlotImage(const TileEntry& e) { return MainForm().MJ_Image(e.Img); }

// Each position has 36 face-up pictures, so index 5 seen at position 2 is picture 77.
int FacePicture(int pos, int tile) { return 36 * pos + TileIndex(tile); }

void SetMeldTileSizes() { SetTileSizes(kMeldSizes); }

void BookKong(int pos, std::int16_t kind, const ClaimTiles& tiles)
{
    int section = 0, tile = 0;
    switch (kind) {
    // An added kong is read from the third value, the one SendAddGang fills; the other kinds
    // repeat their tile in all three.
    case ClaimMingGang: section = GangOfDiscard, tile = tiles[1]; break;
    case ClaimAddGang: section = GangAdded, tile = tiles[2]; break;
    case ClaimAnGang: section = GangConcealed, tile = tiles[1]; break;
    default: return;
    }
    CheckIndex(pos, 0, 3, "screen position");
    auto& rows = Data.GangTable[static_cast<size_t>(pos)];
    // Row 0 of a section counts its kongs, and each kong adds a rank row and a suit row. A second
    // kong of tile 0x25 makes n 2 and writes 5 to row 3 and 2 to row 4.
    const int n = rows[static_cast<size_t>(GangRow(section, 0))] + 1;
    // More kongs of a kind than one hand can hold: the server is wrong.
    CheckIndex(n, 1, GangPairsPerSection, "kong count");
    rows[static_cast<size_t>(GangRow(section, 0))] = static_cast<std::int16_t>(n);
    rows[static_cast<size_t>(GangRow(section, 2 * n - 1))] = static_cast<std::int16_t>(tile & 15);
    rows[static_cast<size_t>(GangRow(section, 2 * n))] = static_cast<std::int16_t>((tile >> 4) & 15);
}

void ShowClaimAction(std::int16_t kind, std::uint8_t seatBit, const ClaimTiles& tiles)
{
    // Whatever goes wrong with the table or the server's numbers ends the
    // program, as in the dispatcher; only sounds and word pictures are passed over.
    WithErrorExit([&] {
        SetMeldTileSizes();
        // A seat bit no seat holds would put the claim on someone else's hand.
        const int pos = HeldSeatPosition(seatBit);
        // Booked before any tile moves, so a full section stops the claim with the table
        // untouched.
        BookKong(pos, kind, tiles);
        if (pos > 0)
            AnnounceClaim(pos, kind);
        switch (kind) {
        case ClaimChi:
        case ClaimPeng: showChiPeng(pos, kind, tiles); break;
        case ClaimMingGang:
        case ClaimAnGang: showKong(pos, kind, tiles); break;
        case ClaimAddGang:
            Data.DrawFromFront = false;
            Data.DiscardTaken = true;
            ShowAddedKong(pos, tiles);
            break;
        case ClaimWin: showWin(pos); break;
        default: break;
        }
        // Comes after the branches, so that the stacking covers the slots still concealed once the
        // meld is laid.
        orderSideSeat(pos);
    });
}

} // namespace jc
