// Discards of the watched table: a live discard shown in the centre and laid
// in its river, and the face-down rivers of a hand joined in the middle.

#include "connection/lobby.h"
#include "platform/runtime_error.h"
#include "play/claim_display.h"
#include "play/deal.h"
#include "play/discard_display.h"
#include "shell/main_form.h"
#include "shell/sound.h"
#include "spectator/side_view.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/layout.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

// A step that fails is passed over; the discard goes on with the next one.
template <class F>
void step(F&& f)
{
    try {
        f();
    } catch (const RuntimeError&) {
    }
}

// The slot of the watched hand that holds the tile, searched from the end,
// whether the hand is shown or not: its slots keep their codes for the reveal.
// A tile the hand does not hold leaves from its last slot.
int watchedSlot(int tile)
{
    const SeatState& s = Data.SeatRec[0];
    const int last = s.FirstConcealed + s.ConcealedCount - 1;
    for (int k = last; k >= s.FirstConcealed; --k)
        if ((HandSlot(0, k).Tile & 0xFF) == (tile & 0xFF))
            return k;
    return last;
}

} // namespace

void SideShowDiscard(std::uint8_t seat, std::int16_t tile, std::int16_t)
{
    WithErrorExit([&] {
        Data.LastDiscardTile = tile;
        const int p = ScreenPosition(seat);
        SeatState& s = Data.SeatRec[static_cast<size_t>(p)];
        step([&] {
            if (!Data.ActionSoundOn)
                return;
            PlaySoundFile(DiscardVoiceFile(p, tile), false);
            SetSoundVolume(3000);
        });
        Data.LastDiscarder = static_cast<std::uint8_t>(p);
        Data.TileW[static_cast<size_t>(p)] = ScaledX(RiverTileSize[p][0]);
        Data.TileH[static_cast<size_t>(p)] = ScaledY(RiverTileSize[p][1]);

        // A seat without a concealed tile has none to lay: nothing leaves it.
        const bool held = s.ConcealedCount > 0;
        int slot = -1;
        Data.LastDiscardImage = -1;
        step([&] {
            if (!held)
                return;
            slot = p == 0 ? watchedSlot(tile) : s.FirstConcealed + s.ConcealedCount - 1;
            Data.LastDiscardImage = HandSlot(p, slot).Img;
        });
        const int img = Data.LastDiscardImage;
        step([&] { SetTilePicture(img, SideFacePicture(p, tile & 0xFF)); });
        step([&] {
            Image* im = SideImage(img);
            if (!im || !Data.SpectatorLive)
                return;
            const float w = Data.TileW[static_cast<size_t>(p)] * 1.2f, h = Data.TileH[static_cast<size_t>(p)] * 1.2f;
            const QPointF at = CentredOnTable(w, h);
            im->SetBounds(static_cast<float>(at.x()), static_cast<float>(at.y()), w, h);
            if (p == 1 || p == 2)
                im->BringToFront();
            else
                im->SendToBack();
            SleepSeconds(1.0f);
        });
        step([&] {
            if (!SideImage(img))
                return;
            const RiverPlace at = LayInRiver(p, img);
            Data.LastDiscardX = at.x;
            Data.LastDiscardY = at.y;
        });
        step([&] {
            if (p != 0 || slot < 0)
                return;
            for (int k = slot; k <= s.FirstConcealed + s.ConcealedCount - 2; ++k) {
                HandSlot(0, k) = HandSlot(0, k + 1);
                SidePlaceWatched(HandSlot(0, k).Img, k);
            }
        });
        Data.TileW[static_cast<size_t>(p)] = ScaledX(HandTileSize[p][0]);
        Data.TileH[static_cast<size_t>(p)] = ScaledY(HandTileSize[p][1]);
        if (held)
            --s.ConcealedCount;
    });
}

void SideLayoutDiscards()
{
    WithErrorExit([] {
        SetTileSizes(RiverTileSize);
        int lastSeat = -1;
        auto layAll = [&lastSeat] {
            for (int p = 0; p < 4; ++p)
                for (int k = 0; k < Data.SnapshotDiscards[static_cast<size_t>(p)]; ++k) {
                    // The images below the drawn count are the tiles taken
                    // from the front; the next one is the wall's next tile.
                    if (Data.SnapshotTaken >= Data.SnapshotDrawn)
                        return;
                    const int img = (Data.WallFront + Data.SnapshotTaken) % 136;
                    Data.LastDiscardImage = static_cast<std::int16_t>(img);
                    ++Data.SnapshotTaken;
                    SetTilePicture(img, 36 * p + 8);
                    const RiverPlace at = LayInRiver(p, img);
                    Data.LastDiscardX = at.x;
                    Data.LastDiscardY = at.y;
                    lastSeat = p;
                }
        };
        layAll();
        // With no discard laid the last-discard values stay as they were.
        if (lastSeat >= 0)
            Data.LastDiscarder = static_cast<std::uint8_t>(lastSeat);
    });
}

} // namespace jc
