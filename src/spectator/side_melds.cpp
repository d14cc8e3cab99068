#include "spectator/side_melds.h"

#include "play/claim_display.h"
#include "play/deal.h"
#include "shell/main_form.h"
#include "spectator/side_view.h"
#include "table/data.h"
#include "table/reset.h"

namespace jc {

std::vector<int> PickRunSlots(int first, int n, const std::vector<int>& codes)
{
    std::vector<bool> taken(static_cast<size_t>(n > 0 ? n : 0), false);
    std::vector<int> chosen;
    for (int code : codes) {
        int pick = -1;
        for (int k = 0; k < n && pick < 0; ++k)
            if (!taken[static_cast<size_t>(k)] && (HandSlot(0, first + k).Tile & 0xFF) == (code & 0xFF))
                pick = k;
        for (int k = n - 1; k >= 0 && pick < 0; --k)
            if (!taken[static_cast<size_t>(k)])
                pick = k;
        if (pick >= 0)
            taken[static_cast<size_t>(pick)] = true;
        chosen.push_back(pick < 0 ? -1 : first + pick);
    }
    return chosen;
}

namespace {

// Takes the codes out of the watched run first..first + n - 1 (as it stood
// before the claim): the first `meld` of them go to the chosen from MeldEnd - 2
// with the slot kind, any further one is returned; the rest of the run closes
// up from newFirst in its order, each image moved by whole tile widths.
std::vector<TileEntry> takeIntoMeld(int first, int n, const std::vector<int>& codes, int meld, int kind, int newFirst)
{
    SetTileSizes(HandTileSize);
    const std::vector<int> picked = PickRunSlots(first, n, codes);
    std::vector<TileEntry> run;
    for (int k = 0; k < n; ++k)
        run.push_back(HandSlot(0, first + k));
    std::vector<TileEntry> out;
    const int m = Data.SeatRec[0].MeldEnd;
    for (size_t i = 0; i < picked.size(); ++i) {
        TileEntry e = picked[i] >= 0 ? run[static_cast<size_t>(picked[i] - first)] : TileEntry{};
        // A stand-in for a tile the hand does not hold carries the claimed code.
        e.Tile = static_cast<std::int16_t>(codes[i] & 0xFF);
        e.SlotKind = static_cast<std::int16_t>(kind);
        if (static_cast<int>(i) < meld)
            HandSlot(0, m - 2 + static_cast<int>(i)) = e;
        else
            out.push_back(e);
    }
    int to = newFirst;
    for (int k = 0; k < n; ++k) {
        bool gone = false;
        for (int s : picked)
            gone = gone || s == first + k;
        if (gone)
            continue;
        const TileEntry& e = run[static_cast<size_t>(k)];
        HandSlot(0, to) = e;
        if (Image* im = SideImage(e.Img))
            im->SetLeft(im->Left() + static_cast<float>((to - (first + k)) * Data.TileW[0]));
        ++to;
    }
    return out;
}

const SeatState& watched() { return Data.SeatRec[0]; }

} // namespace

void SideMeldChi(std::int16_t a, std::int16_t b)
{
    const int f = watched().FirstConcealed - 3;
    takeIntoMeld(f, watched().ConcealedCount + 2, {a, b}, 2, SlotChi, f + 3);
    HandSlot(0, watched().MeldEnd) = {SlotChi, Data.LastDiscardTile, Data.LastDiscardImage};
}

void SideMeldPeng(std::int16_t t)
{
    const int f = watched().FirstConcealed - 3;
    takeIntoMeld(f, watched().ConcealedCount + 2, {t, t}, 2, SlotPeng, f + 3);
    HandSlot(0, watched().MeldEnd) = {SlotPeng, static_cast<std::int16_t>(t & 0xFF), Data.LastDiscardImage};
}

void SideMeldMingGang(std::int16_t t)
{
    const int f = watched().FirstConcealed - 3;
    takeIntoMeld(f, watched().ConcealedCount + 3, {t, t, t}, 3, SlotExposedKong, f + 3);
}

void SideMeldAnGang(std::int16_t t)
{
    const int f = watched().FirstConcealed - 3;
    const std::vector<TileEntry> fourth =
        takeIntoMeld(f, watched().ConcealedCount + 3, {t, t, t, t}, 3, SlotConcealedKong, f + 3);
    Data.LastDiscardImage = fourth.front().Img;
}

void SideMeldAddGang(std::int16_t t)
{
    const int f = watched().FirstConcealed;
    takeIntoMeld(f, watched().ConcealedCount + 1, {t}, 1, SlotAddedKong, f);
}

} // namespace jc
