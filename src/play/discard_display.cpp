/*
 * Shows a discard announced by the server: it records the tile and the discarder in Data, speaks
 * the tile, and for positions 1..3 turns the seat's last concealed tile face up in the centre. The
 * concealed count drops as the very last step, so an error on the way leaves it unchanged.
 */
#include "play/discard_display.h"

#include "connection/lobby.h"
#include "connection/player_info.h"
#include "platform/runtime_error.h"
#include "play/deal.h"
#include "shell/main_form.h"
#include "shell/sound.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/layout.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

QString DiscardVoiceFile(int pos, int tile)
{
    // The mask keeps the index within 0..3 whatever position is passed.
    return VoicePath(Data.Player[static_cast<size_t>(pos & 3)], DiscardVoiceNumber(tile));
}

void ShowDiscard(std::uint8_t seat, std::int16_t tile, std::int16_t)
{
    MainFormWindow& f = MainForm();
    f.Gif2->SetVisible(false);
    Data.LastDiscardTile = tile;
    const int pos = ScreenPosition(seat);
    Data.DiscarderPos = static_cast<std::uint8_t>(pos);
    // The voice is a nicety: a missing file or voice code only means silence.
    if (Data.ActionSoundOn) {
        try {
            PlaySoundFile(DiscardVoiceFile(pos, tile), false);
        } catch (...) {
        }
    }
    Data.LastDiscarder = static_cast<std::uint8_t>(pos);
    if (pos == 0)
        return;  // the own discard click laid it in the centre already

    WithErrorExit([&] {
        CheckTileCode(tile & 0xFF);
        Data.TileW[static_cast<size_t>(pos)] = ScaledX(RiverTileSize[pos][0]);
        Data.TileH[static_cast<size_t>(pos)] = ScaledY(RiverTileSize[pos][1]);
        SeatState& s = Data.SeatRec[static_cast<size_t>(pos)];
        // The last concealed tile stands for the discard: with FirstConcealed 3 and ConcealedCount
        // 11 it is slot 13. With both at 0 the result is -1, which the range check must catch
        // before Hand is indexed.
        const int slot = s.FirstConcealed + s.ConcealedCount - 1;
        CheckIndex(slot, 0, 17, "discard slot");
        const int image = s.Hand[static_cast<size_t>(slot)].Img;
        Image& img = f.MJ_Image(image);
        Data.LastDiscardImage = static_cast<std::int16_t>(image);
        // Picture numbers of neighbouring positions lie 36 apart, so position 2 starts at 72.
        SetTilePicture(image, 36 * pos + TileIndex(tile & 0xFF));
        // Centred by the size it had standing in the hand.
        const QPointF at = CentredOnTable(img.Width(), img.Height());
        img.SetBounds(static_cast<float>(at.x()), static_cast<float>(at.y()), Data.TileW[static_cast<size_t>(pos)],
                      Data.TileH[static_cast<size_t>(pos)]);
        if (pos == 3)
            img.SendToBack();
        else
            img.BringToFront();
        --s.ConcealedCount;
    });
}

} // namespace jc
