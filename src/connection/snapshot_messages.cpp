// The four snapshots a spectator receives when it joins a hand in progress:
// each seat's set-aside tiles, melds and concealed tiles laid out from the
// wall images in wall order, then the rest of the wall, the face-down rivers,
// and the view going live.
#include <algorithm>
#include <vector>

#include "connection/dispatcher.h"
#include "platform/runtime_error.h"
#include "play/claim_display.h"
#include "play/deal.h"
#include "shell/main_form.h"
#include "spectator/side_view.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

constexpr int kRedDragon = 0x15;
constexpr size_t kMostConcealed = 14;

int wrap(int img) { return ((img % 136) + 136) % 136; }

// The image the next tile of the layout takes.
int nextImage() { return wrap(Data.WallFront + Data.SnapshotTaken); }

Image& tileImage(int img) { return MainForm().MJ_Image(img); }

void setAside(int p, int code, bool red)
{
    SeatState& s = Data.SeatRec[static_cast<size_t>(p)];
    std::int16_t& count = red ? s.RedKongCount : s.WildKongCount;
    CheckIndex(count, 0, 3, "set-aside tile");
    const int k = count;
    const int img = nextImage();
    Image& im = tileImage(img);
    const float tw = Data.TileW[static_cast<size_t>(p)], th = Data.TileH[static_cast<size_t>(p)];
    const float up = 18.0f * static_cast<float>(k);
    float left = s.HandX, top = s.HandY - up;
    if (red) {
        if (p == 3)
            left -= 10;
    } else {
        switch (p) {
        case 0: left += tw - 2; break;
        case 1:
            left -= 5;
            top += th - 17;
            break;
        case 2: left -= tw; break;
        default:
            left -= 15;
            top -= th - 17;
            break;
        }
    }
    im.SetBounds(left, top, tw, th);
    Data.SpecialKongImg[static_cast<size_t>(p)][static_cast<size_t>((red ? 0 : 4) + k)] = static_cast<std::int16_t>(img);
    count = static_cast<std::int16_t>(k + 1);
    SetTilePicture(img, red ? 36 * p + TileIndex(kRedDragon) : SideFacePicture(p, code));
    if (p == 1 && red && k == 0)
        im.SendToBack();
    else if (p == 1 && !red)
        im.SendToBack();
    else
        im.BringToFront();
    ++Data.SnapshotTaken;
}

// The open tiles of a seat, sorted so that equal codes lie together. Each
// takes the next meld slot except a kong's fourth tile, which sits raised on
// the middle one of the three before it; so the seat's record comes out as
// if the melds had been watched from the start.
void layMelds(int p, std::vector<std::int16_t>& open)
{
    SeatState& s = Data.SeatRec[static_cast<size_t>(p)];
    const int n = static_cast<int>(open.size());
    for (std::int16_t code : open)
        CheckTileCode(code);
    SortTileCodes(open, static_cast<std::uint8_t>(n));
    const int firstSlot = s.MeldEnd - 2;
    const float tw = Data.TileW[static_cast<size_t>(p)], th = Data.TileH[static_cast<size_t>(p)];
    for (int k = 0; k < n; ++k) {
        const int img = nextImage();
        Image& im = tileImage(img);
        const int code = open[static_cast<size_t>(k)];
        if (k >= 3 && code == open[static_cast<size_t>(k - 3)]) {
            const Image& middle = tileImage(wrap(img - 2));
            im.SetBounds(middle.Left(), middle.Top() - 17, tw, th);
            SetTilePicture(img, SideFacePicture(p, code));
            im.BringToFront();
        } else {
            const int m = s.MeldEnd;
            TileEntry& e = HandSlot(p, m - 2);
            e.Img = static_cast<std::int16_t>(img);
            e.Tile = static_cast<std::int16_t>(code);
            const float fm = static_cast<float>(m);
            switch (p) {
            case 0: im.SetBounds(s.HandX + (fm - 2) * (tw - 2), s.HandY, tw, th); break;
            case 1: im.SetBounds(s.HandX - 5 * fm + 10, s.HandY + (fm - 2) * (th - 17), tw, th); break;
            case 2: im.SetBounds(s.HandX - (fm - 2) * tw, s.HandY, tw, th); break;
            default: im.SetBounds(s.HandX - 5 * fm, s.HandY - (fm - 2) * (th - 17), tw, th); break;
            }
            SetTilePicture(img, SideFacePicture(p, code));
            if (p == 0 || p == 1)
                im.BringToFront();
            else if (p == 3)
                im.SendToBack();
            ++s.MeldEnd;
            ++s.FirstConcealed;
        }
        ++Data.SnapshotTaken;
    }
    // Three equal codes side by side are a peng or a kong, which an added
    // kong later finds by its slot kind.
    for (int slot = firstSlot; slot + 2 <= s.MeldEnd - 3; ++slot) {
        const int code = HandSlot(p, slot).Tile;
        if (HandSlot(p, slot + 1).Tile == code && HandSlot(p, slot + 2).Tile == code)
            for (int j = 0; j < 3; ++j)
                HandSlot(p, slot + j).SlotKind = SlotPeng;
    }
}

void layConcealed(int p, const std::vector<std::int16_t>& hand)
{
    SeatState& s = Data.SeatRec[static_cast<size_t>(p)];
    for (std::int16_t code : hand) {
        SetTileSizes(HandTileSize);
        const float tw = Data.TileW[static_cast<size_t>(p)], th = Data.TileH[static_cast<size_t>(p)];
        ++s.ConcealedCount;
        const int slot = s.FirstConcealed + s.ConcealedCount - 1;
        TileEntry& e = HandSlot(p, slot);
        const int img = nextImage();
        e.Img = static_cast<std::int16_t>(img);
        e.Tile = code;
        Image& im = tileImage(img);
        const float fs = static_cast<float>(slot);
        switch (p) {
        case 0: im.SetBounds(s.HandX + fs * tw, s.HandY, tw, th); break;
        case 1: im.SetBounds(s.HandX - 5 * fs, s.HandY + fs * tw / 2, tw, th); break;
        case 2: im.SetBounds(s.HandX - fs * tw, s.HandY, tw, th); break;
        default: im.SetBounds(s.HandX - 5 * (fs + 1), s.HandY - (fs + 1) * tw / 2, tw, th); break;
        }
        SetTilePicture(img, 36 * p + 7);
        if (p == 1)
            im.BringToFront();
        else if (p == 3)
            im.SendToBack();
        ++Data.SnapshotTaken;
    }

    auto special = [p](int k) -> Image& {
        return tileImage(Data.SpecialKongImg[static_cast<size_t>(p)][static_cast<size_t>(k)]);
    };
    if (p == 1 || p == 3)
        for (int k = s.FirstConcealed; k < s.FirstConcealed + s.ConcealedCount; ++k)
            p == 1 ? tileImage(HandSlot(p, k).Img).BringToFront() : tileImage(HandSlot(p, k).Img).SendToBack();
    if (p == 1)
        for (int k = 5; k <= 3 + s.WildKongCount; ++k)
            special(k).BringToFront();
    if (p == 3) {
        for (int k = 4; k <= 3 + s.WildKongCount; ++k)
            special(k).BringToFront();
        for (int k = 0; k < s.RedKongCount; ++k)
            special(k).BringToFront();
    }
}

// The rest of the wall, the rivers, the cursors where the hand stands, live.
void endSeries()
{
    Data.ArrivalCount = 0;
    const int backPos = Data.SnapshotBackPos;
    const bool oddTaken = ((135 - backPos) & 1) != 0;
    Data.WallBack = static_cast<std::int16_t>(wrap(Data.WallBack + backPos + (oddTaken ? 3 : 1)));
    const int front = wrap(Data.WallFront + Data.SnapshotDrawn);
    auto showBack = [](int img) { SetTilePicture(img, (img / 34) * 36 + 8); };
    for (int k = front;; k = wrap(k + 1)) {
        showBack(k);
        if (k == Data.WallBack)
            break;
    }
    if (oddTaken)
        tileImage(wrap(Data.WallBack - 1)).SetVisible(false);
    else
        showBack(wrap(Data.WallBack + 1));
    ++Data.SnapshotTaken;
    SideLayoutDiscards();
    Data.WallFront = static_cast<std::int16_t>(front);
    Data.SpectatorLive = true;
    // The joined hand is in play: draws from here on are draws of the play.
    Data.DealDone = true;
}

} // namespace

void OnSnapshot(const MsgRec& msg)
{
    const int p = ScreenPosition(msg.Seat);
    if (p == 0)
        Data.Player[0].HandVisible = 0;
    Data.SnapshotDiscards[static_cast<size_t>(p)] = msg.B7;
    ++Data.ArrivalCount;
    const std::int16_t drawn = static_cast<std::int16_t>(msg.Value[1] & 0xFF);
    const std::int16_t backPos = static_cast<std::int16_t>(msg.Value[3] & 0xFF);
    if (Data.ArrivalCount == 1) {
        // Every series lays its hand from the wall start that the seating set.
        Data.SnapshotTaken = 0;
        Data.SnapshotDrawn = drawn;
        Data.SnapshotBackPos = backPos;
    }
    Data.SnapshotDrawn = std::max(Data.SnapshotDrawn, drawn);
    Data.SnapshotBackPos = std::min(Data.SnapshotBackPos, backPos);

    std::vector<std::int16_t> hand, open;
    for (int k = 0; k < 24; ++k) {
        const int tag = Data.InFrame[static_cast<size_t>(16 + 2 * k)] >> 4;
        const std::int16_t code = Data.InFrame[static_cast<size_t>(17 + 2 * k)];
        if (tag == 1) {
            if (hand.size() == kMostConcealed)
                throw RuntimeError("snapshot: more than 14 concealed tiles");
            hand.push_back(code);
        } else if (tag == 2) {
            open.push_back(code);
        }
    }

    SetTileSizes(MeldTileSize);
    for (size_t k = 0; k < open.size();) {
        const int code = open[k];
        const bool red = code == kRedDragon;
        if (red || (Data.WildTile > 0 && code == Data.WildTile)) {
            setAside(p, code, red);
            open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
        } else {
            ++k;
        }
    }
    layMelds(p, open);
    layConcealed(p, hand);
    if (Data.ArrivalCount == 4)
        endSeries();
}

} // namespace jc
