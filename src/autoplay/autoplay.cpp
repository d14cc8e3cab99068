/*
 * Acts for the own seat, index 0 of the shared Data, in place of the player. act() tries win,
 * kong, peng and chi in that order; the first one taken sets Data.ReplySent, which shuts out the
 * rest, and if no reply has gone out it sends a pass. It then discards a tile, but only when the
 * hand is due to discard and nothing was claimed in this run.
 */
#include "autoplay/autoplay.h"

#include "autoplay/decisions.h"
#include "connection/frames.h"
#include "connection/lobby.h"
#include "platform/runtime_error.h"
#include "play/claim_sends.h"
#include "play/table_input.h"
#include "play/timeout_action.h"
#include "shell/main_form.h"
#include "shell/sound.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

void ownVoice(const char* number)
{
    if (!Data.ActionSoundOn)
        return;
    PlaySoundFile(VoicePath(Data.Player[0], QString::fromLatin1(number)), false);
    SetSoundVolume(3000);
}

void sendClaim(std::int16_t kind)
{
    MsgRec m;
    m.Code = MsgClaim;
    m.Seat = Data.SeatRec[0].SeatBit;
    m.Value[0] = kind;
    SendPacket(m);
}

bool offered(int button) { return Data.OpState[static_cast<size_t>(button)] == 2; }

// True for 2, 5, 8, 11 or 14 concealed tiles, the counts that hold one tile more than the hand
// keeps between turns; 13 gives false.
bool dueToDiscard() { return (Data.SeatRec[0].ConcealedCount - 2) % 3 == 0; }

int lastConcealedSlot()
{
    const SeatState& own = Data.SeatRec[0];
    const int s = own.FirstConcealed + own.ConcealedCount - 1;
    CheckIndex(s, 0, 17, "last concealed slot");
    return s;
}

// A win on a discard: the discarded tile stands as the next tile of the hand.
void showWinningTile()
{
    Data.TileW[0] = ScaledX(48);
    Data.TileH[0] = ScaledY(78);
    // A hand already due to discard holds its winning tile itself, so only the tile size is set.
    // Otherwise the discard's picture goes one tile width right of the last concealed tile.
    if (dueToDiscard())
        return;
    CheckIndex(Data.LastDiscardImage, 0, 135, "last discard image");
    MainFormWindow& f = MainForm();
    Image& won = f.MJ_Image(Data.LastDiscardImage);
    const int last = Data.SeatRec[0].Hand[static_cast<size_t>(lastConcealedSlot())].Img;
    CheckIndex(last, 0, 135, "hand image");
    won.SetHeight(Data.TileH[0]);
    won.SetWidth(Data.TileW[0]);
    won.SetTop(Data.SeatRec[0].HandY);
    won.SetLeft(f.MJ_Image(last).Left() + Data.TileW[0]);
    SetTilePicture(Data.LastDiscardImage, TileIndex(Data.LastDiscardTile));
}

void act()
{
    SeatState& own = Data.SeatRec[0];
    ClearClaimButtons();
    bool claimed = false;

    if (offered(ButtonWin) && !Data.ReplySent) {
        Data.ReplySent = true;
        claimed = true;
        ownVoice("09");
        showWinningTile();
        sendClaim(ClaimWin);
    }
    if (offered(ButtonKong) && !Data.ReplySent && !claimed && AiAcceptsGang(own, Data.SeenCount)) {
        Data.ReplySent = true;
        claimed = true;
        if (Data.KongKinds & ClaimAnGang)
            SortHand(0, own.ConcealedCount);
        ShowGangChoices();
    }
    if (offered(ButtonPeng) && !Data.ReplySent && !claimed) {
        const ClaimAnswer a = AiWantsClaim(AiClaimPeng, Data.LastDiscardTile, own, Data.SeenCount);
        if (a.claim) {
            Data.ReplySent = true;
            claimed = true;
            ownVoice("02");
            SendPeng(a.AiClaimTileA);
        }
    }
    // A reply sent before the countdown ran out leaves only the own turn's discard.
    if (offered(ButtonChi) && !Data.ReplySent && !claimed) {
        const ClaimAnswer a = AiWantsClaim(AiClaimChi, Data.LastDiscardTile, own, Data.SeenCount);
        if (a.claim) {
            Data.ReplySent = true;
            claimed = true;
            ownVoice("01");
            Data.ChiChoice[0] = a.AiClaimTileA;
            Data.ChiChoice[1] = a.AiClaimTileB;
            SendChi(a.AiClaimTileA, a.AiClaimTileB);
        }
    }
    // Declining every offer still needs an answer, so a pass goes out unless a reply was sent
    // earlier.
    if (!Data.ReplySent) {
        sendClaim(ClaimPass);
        Data.ReplySent = true;
    }

    // After a claim the discard is not made here, even if the tile count would call for one.
    if (!dueToDiscard() || claimed)
        return;
    const std::int16_t t = ChooseDiscardTile(own, Data.SeenCount, Data.WildTile);
    int slot = lastConcealedSlot();
    // Only the low byte of a tile is compared with the choice. The first match wins among equal
    // tiles, and without a match the last concealed tile is discarded.
    for (int i = own.FirstConcealed; i < own.FirstConcealed + own.ConcealedCount; ++i)
        if ((own.Hand[static_cast<size_t>(i)].Tile & 0xFF) == t) {
            slot = i;
            break;
        }
    Data.MayDiscard = false;
    DiscardFromSlot(slot);
}

} // namespace

void TimeoutActAi() { WithErrorExit(act); }

} // namespace jc
