/*
 * Acts for the local player when the reply time runs out: the claim buttons are cleared, an
 * unanswered offer is passed, and a hand of 3n + 2 tiles discards its last concealed one. The pass
 * goes out before the discard, and ReplySent prevents a repeat.
 */
#include "play/timeout_action.h"

#include "connection/frames.h"
#include "platform/runtime_error.h"
#include "play/table_input.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/layout.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

void ClearClaimButtons()
{
    MainFormWindow& f = MainForm();
    for (int i = 0; i <= 4; ++i) {
        Image& op = f.Operation(i);
        op.SetEnabled(false);
        op.SetVisible(false);
        // The plain picture, ready for the next offer.
        LoadResourcePicture(op, OperationPics[static_cast<size_t>(3 * i)]);
        f.Gang(i).SetEnabled(false);
        f.Gang(i).SetVisible(false);
    }
    for (int i = 0; i <= 5; ++i) {
        f.Chi(i).SetEnabled(false);
        f.Chi(i).SetVisible(false);
    }
}

int TimeoutDiscardSlot()
{
    const SeatState& own = Data.SeatRec[0];
    if ((own.ConcealedCount - 2) % 3 != 0)
        return -1;
    // With FirstConcealed 0 and 14 tiles this is slot 13; with 13 tiles the test above has already
    // returned -1.
    const int s = own.FirstConcealed + own.ConcealedCount - 1;
    CheckIndex(s, 0, 17, "discard slot");
    return s;
}

void TimeoutActDefault()
{
    ClearClaimButtons();
    if (!Data.ReplySent) {
        SendPass();
        Data.ReplySent = true;
    }
    const int s = TimeoutDiscardSlot();
    if (s < 0)
        return;

    SeatState& own = Data.SeatRec[0];
    // Closes the hand first, so a late press on a tile is refused by the mouse handler.
    Data.MayDiscard = false;
    Data.TileW[0] = ScaledX(36);
    Data.TileH[0] = ScaledY(50);
    const TileEntry& e = own.Hand[static_cast<size_t>(s)];
    MsgRec discard;
    discard.Code = MsgDiscard;
    discard.Seat = own.SeatBit;
    discard.Value[3] = static_cast<std::int16_t>((e.Tile & 0xFFF) | DiscardFlag);
    SendPacket(discard);

    Data.LastDiscardImage = e.Img;
    Data.LastDiscarder = 0;
    SetTilePicture(e.Img, TileIndex(e.Tile));
    MainFormWindow& f = MainForm();
    Image& img = f.MJ_Image(e.Img);
    // The lying size is set first because the centring below reads it back from the image.
    img.SetHeight(Data.TileH[0]);
    img.SetWidth(Data.TileW[0]);
    const QPointF at = CentredOnTable(img.Width(), img.Height());
    img.SetTop(static_cast<float>(at.y()));
    img.SetLeft(static_cast<float>(at.x()));
    img.SendToBack();
    // The last slot was discarded, so a lower count is enough and no tile has to close a gap.
    --own.ConcealedCount;
}


} // namespace jc
