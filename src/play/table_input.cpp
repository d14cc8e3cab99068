/*
 * Turns mouse events on the table into moves of the local player, seat 0: a hovered tile rises, a
 * pressed tile is discarded, and a claim button either answers at once or opens a choice of chi or
 * kong tiles whose click sends the claim. Flags in Data keep the steps in order: claimButton needs
 * ReplyState 0 and leaves it at 1, MayDiscard opens the hand for a discard, and ReplySent keeps a
 * second pass from going out. The events arrive once ConnectTableInput has set the handlers.
 */
#include "play/table_input.h"

#include "connection/frames.h"
#include "connection/lobby.h"
#include "connection/message.h"
#include "platform/runtime_error.h"
#include "play/claim_sends.h"
#include "shell/main_form.h"
#include "shell/sound.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/layout.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

// lowerRaisedTile in shell/buttons.cpp recognises a raised tile by a top of exactly HandY - 10, so
// the two values must change together.
constexpr float kRaise = 10;  // screen pixels a hovered tile rises

// True for 3n + 2 concealed tiles: 14 gives 12 % 3 = 0 and must discard, 13 gives 11 % 3 = 2 and
// must not.
bool dueToDiscard() { return (Data.SeatRec[0].ConcealedCount - 2) % 3 == 0; }

TileEntry& handSlot(int s)
{
    CheckIndex(s, 0, 17, "hand slot");
    return Data.SeatRec[0].Hand[static_cast<size_t>(s)];
}

void playOwnVoice(const char* number)
{
    if (!Data.ActionSoundOn)
        return;
    PlaySoundFile(VoicePath(Data.Player[0], QString::fromLatin1(number)), false);
    SetSoundVolume(3000);
}

void showIdlePicture(int k)
{
    LoadResourcePicture(MainForm().Operation(k), OperationPics[static_cast<size_t>(3 * k)]);
}

void hideClaimButtons(std::initializer_list<int> buttons)
{
    for (int k : buttons)
        MainForm().Operation(k).SetVisible(false);
}

// The reply countdown stops and its display goes.
void stopCountdown()
{
    MainFormWindow& f = MainForm();
    Data.Countdown = Data.TurnTime;
    Data.ReplyWait = false;
    f.Number->SetVisible(false);
    f.Time_Img->SetVisible(false);
}

// The hand is spaced by Data.TileW[0], which DiscardFromSlot sets to the lying width for a while;
// this has to run before hand tiles are placed again.
void setStandingSize()
{
    Data.TileW[0] = ScaledX(48);
    Data.TileH[0] = ScaledY(78);
}

void hover(int i)
{
    Image& img = MainForm().MJ_Image(i);
    const SeatState& seat = Data.SeatRec[0];
    const float handY = seat.HandY;
    // A tile counts as in the hand from its raised top downwards, so an already raised one keeps
    // the hand cursor. AnNiuLocked[2] is set by the start click; before that the tiles do not
    // react.
    const bool overHand = img.Top() >= handY - kRaise && !Data.Spectating && Data.AnNiuLocked[2];
    if (!overHand || !IsOwnHandImage(i)) {
        if (img.HandCursor())
            img.SetHandCursor(false);
        return;
    }
    if (!img.HandCursor())
        img.SetHandCursor(true);
    // Tops are compared exactly, which works because tiles are set to handY or handY - kRaise and
    // nothing between. A tile that is already up needs no second raise.
    if (img.Top() != handY)
        return;
    // Any other raised tile goes down first, so that one tile at most stands out of the row.
    for (int s = seat.FirstConcealed; s < seat.FirstConcealed + seat.ConcealedCount; ++s) {
        const int other = handSlot(s).Img;
        if (other < 0)
            continue;
        Image& tile = MainForm().MJ_Image(other);
        if (tile.Top() == handY - kRaise)
            tile.SetTop(handY);
    }
    img.SetTop(handY - kRaise);
}

void discard(int i)
{
    if (Data.Spectating || Data.ReplyState == 3 || !IsOwnHandImage(i) || !Data.MayDiscard)
        return;
    MainFormWindow& f = MainForm();
    // Both flags change before anything is sent, so a second press finds MayDiscard false and a
    // claim button finds ReplyState no longer 0.
    Data.ReplyState = 2;
    Data.MayDiscard = false;
    stopCountdown();
    // An offer still open on the own turn is declined by discarding, and its pass must go out
    // ahead of the discard frame.
    if (!Data.ReplySent) {
        SendPass();
        Data.ReplySent = true;
    }
    for (int k = 0; k < 5; ++k) {
        f.Operation(k).SetEnabled(false);
        f.Operation(k).SetVisible(false);
        showIdlePicture(k);
    }
    // Only a discard that goes to the server leaves the hand.
    if (!dueToDiscard())
        return;

    DiscardFromSlot(FindOwnHandSlot(i));
}

void claimButton(int k)
{
    CheckIndex(k, 0, 4, "claim button");
    // A button acts only while its own OpState is 2 and no reply has begun. Clearing all of
    // OpState below then shuts out the other buttons as well.
    if (Data.Spectating || Data.OpState[static_cast<size_t>(k)] != 2 || Data.ReplyState != 0)
        return;
    MainFormWindow& f = MainForm();
    Data.ReplyState = 2;
    Data.OpState.fill(0);
    showIdlePicture(k);
    f.Operation(k).SetEnabled(false);
    // Pass is left out here because its countdown may have to run on; its own case decides.
    if (k < ButtonPass)
        stopCountdown();
    setStandingSize();

    switch (k) {
    case ButtonChi:
        Data.MayDiscard = false;
        // The chi button itself stays visible until chiChoice hides it, and the kong button
        // likewise until gangChoice does.
        hideClaimButtons({1, 2, 3, 4});
        playOwnVoice("01");
        ShowChiChoices(Data.LastDiscardTile);
        break;
    case ButtonPeng:
        Data.MayDiscard = false;
        hideClaimButtons({0, 1, 2, 3, 4});
        playOwnVoice("02");
        SendPeng(static_cast<std::int16_t>(Data.LastDiscardTile & 0xFF));
        break;
    case ButtonKong:
        Data.MayDiscard = false;
        hideClaimButtons({0, 1, 3, 4});
        // GangKindOfSlot finds four alike by comparing slot s with s + 3, so equal tiles must lie
        // side by side before the choices are worked out.
        if (Data.KongKinds & ClaimAnGang)
            SortHand(0, Data.SeatRec[0].ConcealedCount);
        ShowGangChoices();
        break;
    case ButtonWin:
        Data.MayDiscard = false;
        SendWin();
        playOwnVoice("09");
        hideClaimButtons({0, 1, 2, 3, 4});
        break;
    case ButtonPass:
        // MayDiscard is left as it is, unlike in the other cases, so a pass on the own turn still
        // lets the player press a tile.
        hideClaimButtons({0, 1, 2, 3, 4});
        // On the own turn the countdown goes on: the player still discards.
        if (!dueToDiscard()) {
            stopCountdown();
            Data.ReplyTicks = 0;
        }
        if (!Data.ReplySent) {
            SendPass();
            Data.ReplySent = true;
        }
        break;
    }
    for (int j = 0; j < 5; ++j) {
        showIdlePicture(j);
        f.Operation(j).SetEnabled(false);
    }
    // State 1 blocks further claim buttons but not gangChoice or chiChoice, which refuse only
    // state 3.
    Data.ReplyState = 1;
}

void gangChoice(int k)
{
    if (Data.Spectating || Data.ReplyState == 3)
        return;
    MainFormWindow& f = MainForm();
    for (int i = 0; i < 5; ++i) {
        f.Gang(i).SetEnabled(false);
        f.Gang(i).SetVisible(false);
        f.Operation(i).SetVisible(false);
    }
    CheckIndex(k, 0, 9, "kong choice");
    // The choice holds a hand slot, not a tile; the kind of kong is worked out from the hand as it
    // stands now.
    const std::int16_t s = Data.GangChoice[static_cast<size_t>(k)];
    const std::int16_t kind = GangKindOfSlot(s);
    if (Data.KongKinds & ClaimAddGang)
        playOwnVoice("03");
    if (kind == ClaimAnGang)
        playOwnVoice("06");
    else if (kind == ClaimMingGang)
        playOwnVoice("03");
    // No claim goes out for such a slot, and the countdown keeps running.
    if (kind == 0)
        return;
    // The claim is answered: the countdown must not act for the player now.
    stopCountdown();
    Data.GangChoice[0] = s;
    SendGangOfKind(kind, s);
}

void chiChoice(int k)
{
    if (Data.Spectating || Data.ReplyState == 3)
        return;
    CheckIndex(k, 0, 5, "chi choice");
    // Two neighbouring images stand for one choice: images 2 and 3 both give p = 1, which reads
    // entries 2 and 3 of ChiChoice.
    const int p = k / 2;
    const std::int16_t a = Data.ChiChoice[static_cast<size_t>(2 * p)];
    const std::int16_t b = Data.ChiChoice[static_cast<size_t>(2 * p + 1)];
    // The chosen pair moves to the front, after both values were read, since the entries may
    // overlap.
    Data.ChiChoice[0] = a;
    Data.ChiChoice[1] = b;
    // The claim is answered: the countdown must not act for the player now.
    stopCountdown();
    SendChi(a, b);
    MainFormWindow& f = MainForm();
    for (int i = 0; i < 6; ++i) {
        f.Chi(i).SetEnabled(false);
        f.Chi(i).SetVisible(false);
    }
    f.Operation(0).SetVisible(false);
}

} // namespace

// The order matters: image number and tile are copied out first, because e refers into the hand
// and RemoveDiscardedTile, which must come last, overwrites that slot.
void DiscardFromSlot(int slot)
{
    MainFormWindow& f = MainForm();
    const TileEntry& e = handSlot(slot);
    const int i = e.Img;
    CheckIndex(i, 0, 135, "tile image");
    Data.TileW[0] = ScaledX(36);
    Data.TileH[0] = ScaledY(50);
    const std::int16_t tile = e.Tile;
    SetTilePicture(i, TileIndex(tile));

    MsgRec m;
    m.Code = MsgDiscard;
    m.Seat = Data.SeatRec[0].SeatBit;
    // The low twelve bits carry the tile; higher bits are dropped before DiscardFlag is added.
    m.Value[3] = static_cast<std::int16_t>((tile & 0xFFF) | DiscardFlag);
    SendPacket(m);
    Data.LastDiscardImage = static_cast<std::int16_t>(i);
    Data.LastDiscarder = 0;

    // Centred by its standing size, then laid down at the lying size.
    Image& img = f.MJ_Image(i);
    const QPointF at = CentredOnTable(img.Width(), img.Height());
    img.SetBounds(static_cast<float>(at.x()), static_cast<float>(at.y()), Data.TileW[0], Data.TileH[0]);
    img.SendToBack();

    RemoveDiscardedTile(slot);
}

void SendPass()
{
    MsgRec m;
    m.Code = MsgClaim;
    m.Seat = Data.SeatRec[0].SeatBit;
    m.Value[0] = ClaimPass;
    SendPacket(m);
}

void RemoveDiscardedTile(int slot)
{
    SeatState& seat = Data.SeatRec[0];
    setStandingSize();
    // Stops one short of the last slot, as each step reads s + 1. With FirstConcealed 0, 14 tiles
    // and slot 5, slots 6 to 13 move to 5 to 12.
    for (int s = slot; s <= seat.FirstConcealed + seat.ConcealedCount - 2; ++s) {
        handSlot(s) = handSlot(s + 1);
        const int img = handSlot(s).Img;
        if (img >= 0)
            MainForm().MJ_Image(img).Move(static_cast<float>(seat.HandX + s * Data.TileW[0]), seat.HandY);
    }
    // Sorts the 13 that remain of 14; the old last slot still holds a stale copy, which the lower
    // count then puts out of use.
    SortHand(0, seat.ConcealedCount - 1);
    --seat.ConcealedCount;
}

// Expects equal tiles side by side and s at the start of its run. With end at 14, slot 10 can
// still be four alike (10 to 13), slot 11 only three.
std::int16_t GangKindOfSlot(int s)
{
    const SeatState& seat = Data.SeatRec[0];
    const int end = seat.FirstConcealed + seat.ConcealedCount;
    const std::int16_t tile = handSlot(s).Tile;
    if (Data.KongKinds & ClaimAddGang) {
        // The last slot has no right neighbour, so it is compared with the left one. A tile unlike
        // its neighbour is single in the hand and can only be added to a meld.
        const int next = s + 1 < end ? s + 1 : s - 1;
        if (tile != handSlot(next).Tile)
            return ClaimAddGang;
    }
    if (s + 3 < end && (Data.KongKinds & ClaimAnGang) && tile == handSlot(s + 3).Tile)
        return ClaimAnGang;
    if (s + 2 < end && (Data.KongKinds & ClaimMingGang) && tile == handSlot(s + 2).Tile)
        return ClaimMingGang;
    return 0;
}

// The handlers set by ConnectTableInput call these wrappers, so each event's work runs inside
// WithErrorExit.
void MainForm_MJ_Image_MouseMove(int index) { WithErrorExit([&] { hover(index); }); }
void MainForm_MJ_Image_MouseDown(int index) { WithErrorExit([&] { discard(index); }); }
void MainForm_Operation_Click(int index) { WithErrorExit([&] { claimButton(index); }); }
void MainForm_Gang_Click(int index) { WithErrorExit([&] { gangChoice(index); }); }
void MainForm_Chi_Click(int index) { WithErrorExit([&] { chiChoice(index); }); }

void ConnectTableInput()
{
    MainFormWindow& f = MainForm();
    for (int i = 0; i < f.MJ_Image.Count(); ++i) {
        // The index is captured by value, because the loop variable is gone by the time an event
        // arrives.
        f.MJ_Image(i).onMouseMove = [i](int, int, float, float) { MainForm_MJ_Image_MouseMove(i); };
        f.MJ_Image(i).onMouseDown = [i](int, int, float, float) { MainForm_MJ_Image_MouseDown(i); };
    }
    for (int i = 0; i < f.Operation.Count(); ++i)
        f.Operation(i).onClick = [i](int, int, float, float) { MainForm_Operation_Click(i); };
    for (int i = 0; i < f.Gang.Count(); ++i)
        f.Gang(i).onClick = [i](int, int, float, float) { MainForm_Gang_Click(i); };
    for (int i = 0; i < f.Chi.Count(); ++i)
        f.Chi(i).onClick = [i](int, int, float, float) { MainForm_Chi_Click(i); };
}

} // namespace jc
