/*
 * Draws the own melds and closes the gaps they leave in the hand. Each display first lays the
 * three entries in MeldEnd - 2 to MeldEnd, which have to be filled beforehand, then switches to
 * the standing size and shifts the remaining entries so that they start three slots further on; an
 * added kong only closes the row. None of them changes MeldEnd, FirstConcealed or ConcealedCount:
 * they work with the old values, and the caller updates them afterwards.
 */
#include "play/own_melds.h"

#include "platform/diagnostics.h"
#include "platform/system.h"
#include "play/claim_display.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

constexpr int kLyingBack = 209;  // the lying back of the own set
constexpr int kBackPicture = 8;

SeatState& own() { return Data.SeatRec[0]; }

void setOwnSize(int w, int h)
{
    Data.TileW[0] = ScaledX(w);
    Data.TileH[0] = ScaledY(h);
}

void meldSize() { setOwnSize(45, 60); }
void standingSize() { setOwnSize(48, 78); }

// Slot `to` takes the whole entry of slot `from`; its image moves n tiles right.
void shiftEntry(int to, int from, int n)
{
    // The image moves from where it stands now by multiples of TileW[0], so the standing size has
    // to be set before any shift.
    TileEntry& dst = HandSlot(0, to);
    dst = HandSlot(0, from);
    Image& img = SlotImage(dst);
    img.SetLeft(img.Left() + static_cast<float>(n * Data.TileW[0]));
}

enum class Face { Tiles, ThirdTile, Back };

// The meld tiles in slots ME - 2 .. ME, placed right to left from the hand
// origin, neighbours overlapping by two pixels.
void layMeld(Face face, bool resize, bool front, bool turnGiver, const ClaimTiles& tiles)
{
    meldSize();
    const SeatState& s = own();
    const int me = s.MeldEnd;
    // Counted from the meld's last slot, like k below: 0 is MeldEnd itself and 2 is MeldEnd - 2.
    const int given = ClaimedTileSlot(Data.DiscarderPos).value_or(0);
    for (int k = 2; k >= 0; --k) {
        const int slot = me - k;
        const TileEntry& e = HandSlot(0, slot);
        Image& img = SlotImage(e);
        // At scale 1 the step is 45 - 2 = 43, so slots 1, 2 and 3 lie 86, 129 and 172 from HandX
        // and show tiles[0], tiles[1] and tiles[2].
        img.Move(s.HandX + static_cast<float>(slot + 1) * (Data.TileW[0] - 2 * Data.ScaleX), s.HandY);
        if (resize) {
            img.SetWidth(Data.TileW[0]);
            img.SetHeight(Data.TileH[0]);
        }
        switch (face) {
        case Face::Tiles: SetTilePicture(e.Img, FacePicture(0, tiles[static_cast<size_t>(2 - k)])); break;
        case Face::ThirdTile: SetTilePicture(e.Img, FacePicture(0, tiles[2])); break;
        case Face::Back: SetTilePicture(e.Img, kBackPicture); break;
        }
        if (front)
            img.BringToFront();
        if (turnGiver && k == given)
            SetPictureById(e.Img, kLyingBack);
    }
}

// The fourth kong tile, LastDiscardImage, on the middle meld tile and raised.
void layFourth(const ClaimTiles& tiles)
{
    const SeatState& s = own();
    const Image& middle = SlotImage(HandSlot(0, s.MeldEnd - 1));
    Image& fourth = MainForm().MJ_Image(Data.LastDiscardImage);
    fourth.SetBounds(middle.Left(), s.HandY - 18 * Data.ScaleY, Data.TileW[0], Data.TileH[0]);
    SetTilePicture(Data.LastDiscardImage, FacePicture(0, tiles[2]));
    fourth.BringToFront();
}

} // namespace

QString CoinAnimationFile() { return ProgramDir() + QStringLiteral("/pic/jinbi.gif"); }

void PlayCoinAnimation()
{
    if (!Data.CoinAnim)
        return;
    MainFormWindow& f = MainForm();
    const QString coin = CoinAnimationFile();
    if (FileExists(coin) && f.Gif2->SetFileName(coin)) {
        f.Gif2->SetVisible(false);
        Data.CoinAnim = true;
    } else {
        // No later kong tries again.
        Data.CoinAnim = false;
    }
    f.Gif2->SetVisible(true);
    // A windowed control: it lies above every tile image.
    f.Gif2->BringToFront();
    f.Timer_donghua.SetEnabled(true);
    const QWidget* w = f.Gif2->Widget();
    Diagnose(QStringLiteral("coin animation"), QStringLiteral("shown %1 %2 %3 %4 frames %5")
                                                   .arg(w->x())
                                                   .arg(w->y())
                                                   .arg(w->width())
                                                   .arg(w->height())
                                                   .arg(f.Gif2->FrameCount()));
}

int FindOwnPair(std::int16_t tile)
{
    const SeatState& s = own();
    const int t = tile & 0xFF;
    // Relies on equal tiles lying side by side, and stops one before the last slot so that g + 1
    // stays inside the hand. A result of 0 means no pair.
    for (int g = s.FirstConcealed; g <= s.FirstConcealed + s.ConcealedCount - 2; ++g)
        if (HandSlot(0, g).Tile == t && HandSlot(0, g + 1).Tile == t)
            return g;
    return 0;
}

void ShowOwnChi(int a, int b, const ClaimTiles& tiles)
{
    layMeld(Face::Tiles, true, true, false, tiles);
    standingSize();
    const int f = own().FirstConcealed, c = own().ConcealedCount;
    // With a hand in slots 4 to 16, a = 6 and b = 9, slots 9 and 8 take 8 and 7, then 7 and 6 take
    // 5 and 4. The 11 tiles left fill 6 to 16, and the last loop moves them to 7 to 17. Each loop
    // runs downwards so that an entry is read before it is overwritten.
    for (int i = b; i >= a + 2; --i)
        shiftEntry(i, i - 1, 1);
    for (int i = a + 1; i >= f + 2; --i)
        shiftEntry(i, i - 2, 2);
    for (int i = f + c; i >= f + 3; --i)
        shiftEntry(i, i - 1, 1);
}

void ShowOwnPeng(const ClaimTiles& tiles)
{
    layMeld(Face::Tiles, true, true, true, tiles);
    standingSize();
    const int f = own().FirstConcealed, c = own().ConcealedCount;
    const int g = FindOwnPair(tiles[0]);
    // The pair lies together, so one shift by two closes it; the loop below then frees the slot
    // for the claimed third tile.
    for (int i = g + 1; i >= f + 2; --i)
        shiftEntry(i, i - 2, 2);
    for (int i = f + c; i >= f + 3; --i)
        shiftEntry(i, i - 1, 1);
}

void ShowOwnMingGang(int a, const ClaimTiles& tiles)
{
    PlayCoinAnimation();
    layMeld(Face::ThirdTile, false, false, true, tiles);
    layFourth(tiles);
    standingSize();
    const int f = own().FirstConcealed;
    // Three hand tiles leave and the meld takes three slots, so only the entries before a move:
    // with FirstConcealed 4 and a = 6, slots 8 and 7 take 5 and 4.
    for (int i = a + 2; i >= f + 3; --i)
        shiftEntry(i, i - 3, 3);
}

void ShowOwnAnGang(int a, const ClaimTiles& tiles)
{
    PlayCoinAnimation();
    // Has to be read before the shifts below overwrite slot a + 3; layFourth finds the image
    // through this field.
    Data.LastDiscardImage = HandSlot(0, a + 3).Img;
    layMeld(Face::Back, true, false, false, tiles);
    layFourth(tiles);
    standingSize();
    SeatState& s = own();
    const int f = s.FirstConcealed, c = s.ConcealedCount;
    // Only entries are copied here, since the next loop places each image afresh. With a hand in 4
    // to 17 and a = 8, slots 11 to 8 take 7 to 4, then 7 to 16 take 8 to 17, leaving 10 tiles.
    for (int i = a + 3; i >= f + 4; --i)
        HandSlot(0, i) = HandSlot(0, i - 4);
    for (int i = f + 3; i <= f + c - 2; ++i) {
        TileEntry& e = HandSlot(0, i);
        e = HandSlot(0, i + 1);
        SlotImage(e).SetBounds(s.HandX + static_cast<float>(i * Data.TileW[0]), s.HandY, Data.TileW[0],
                               Data.TileH[0]);
    }
}

void ShowOwnAddGang(int a)
{
    PlayCoinAnimation();
    SeatState& s = own();
    Data.LastDiscardImage = HandSlot(0, s.MeldEnd - 2).Img;
    // Read before the loop, which overwrites slot a with its right neighbour.
    Data.LastDiscardTile = HandSlot(0, a).Tile;
    standingSize();
    const int f = s.FirstConcealed, c = s.ConcealedCount;
    // Closes the row leftwards: with a hand in slots 4 to 14 and a = 8, slots 8 to 13 take 9 to
    // 14. Slot 14 drops out when ShowAddedKong lowers the count.
    for (int i = a; i <= f + c - 2; ++i) {
        TileEntry& e = HandSlot(0, i);
        e = HandSlot(0, i + 1);
        Image& img = SlotImage(e);
        img.SetLeft(img.Left() - static_cast<float>(Data.TileW[0]));
    }
}

} // namespace jc
