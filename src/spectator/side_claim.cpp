// Claims at the watched table: the announcement of another seat's claim, and
// the melds, kongs, set-aside tiles and the winner that every claim leaves.
#include <QString>
#include <algorithm>
#include <QWidget>

#include "connection/lobby.h"
#include "platform/runtime_error.h"
#include "play/boards.h"
#include "play/deal.h"
#include "shell/main_form.h"
#include "shell/sound.h"
#include "spectator/side_melds.h"
#include "spectator/side_view.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

constexpr int kRedDragon = 0x15;

struct Claim {
    int kind;
    int p;
    std::array<int, 3> t;
};

bool faceUpWatched(int p) { return p == 0 && Data.Spectating && Data.Player[0].HandVisible != 0; }

} // namespace

ClaimAnnouncement SideAnnouncement(int kind, int t2)
{
    switch (kind) {
    case ClaimChi: return {0, "01"};
    case ClaimPeng: return {1, "02"};
    case ClaimMingGang: return {2, "03"};
    case ClaimAnGang: return {3, "06"};
    case ClaimAddGang:
        if ((t2 & 0xFF) == kRedDragon)
            return {4, "04"};
        if (t2 == Data.WildTile)
            return {5, "05"};
        return {6, "03"};
    case ClaimWin: return {7, "09"};
    default: return {-1, ""};
    }
}

namespace {

// Bubble, word and voice of another seat's claim, for two seconds.
void announce(const Claim& c)
{
    MainFormWindow& f = MainForm();
    Image& bubble = f.Speak(c.p - 1);
    Image& words = *f.Words;
    if (c.kind > 1) {
        if (c.p == 2) {
            const Image& face = f.Tou(2);
            bubble.Move(face.Left() + 0.8f * face.Width(), face.Top() + 0.8f * face.Height());
        } else {
            bubble.Move((c.p == 1 ? 8 : 936) * Data.ScaleX, 280 * Data.ScaleY);
        }
        words.Move(bubble.Left() + 0.17f * bubble.Width(), bubble.Top() + 0.24f * bubble.Height());
        bubble.SetVisible(true);
        words.SetVisible(true);
        bubble.BringToFront();
        words.BringToFront();
    }
    const ClaimAnnouncement a = SideAnnouncement(c.kind, c.t[2]);
    if (a.word >= 0)
        LoadResourcePicture(words, WordPics[static_cast<size_t>(a.word)]);
    if (Data.ActionSoundOn) {
        const QString voice = QString::fromLatin1(a.voice);
        PlaySoundFile(voice.isEmpty() ? QString() : VoicePath(Data.Player[static_cast<size_t>(c.p)], voice), false);
        SetSoundVolume(3000);
    }
    if (QWidget* w = f.Window())
        w->repaint();
    SleepSeconds(2.0f);
    bubble.SetVisible(false);
    words.SetVisible(false);
}

// Where meld slot s of position p lies, at the meld tile sizes.
TilePlace meldPlace(int p, int s)
{
    const SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
    const float tw = Data.TileW[static_cast<size_t>(p)], th = Data.TileH[static_cast<size_t>(p)];
    const float sx = Data.ScaleX, sy = Data.ScaleY, fs = static_cast<float>(s);
    switch (p) {
    case 0: return {seat.HandX + fs * (tw - 2 * sx), static_cast<float>(seat.HandY)};
    case 1: return {seat.HandX - 5 * sx * fs, seat.HandY + fs * (th - 17 * sy)};
    case 2: return {seat.HandX - fs * tw, static_cast<float>(seat.HandY)};
    default: return {seat.HandX - 5 * sx * fs - 10 * sx, seat.HandY - fs * (th - 17 * sy)};
    }
}

// Sizes, places and pictures a meld tile; false when the slot has no image.
Image* layMeldTile(int p, int s, int picture)
{
    Image* im = SideImage(SideSlot(p, s).Img);
    if (!im)
        return nullptr;
    const TilePlace at = meldPlace(p, s);
    im->SetBounds(at.left, at.top, Data.TileW[static_cast<size_t>(p)], Data.TileH[static_cast<size_t>(p)]);
    SetTilePicture(SideSlot(p, s).Img, picture);
    return im;
}

// The claimed discard leaves its river: the discarder's next discard takes
// its place. Without a known last discard there is nothing to take back.
void takeBackDiscard()
{
    if (Data.LastDiscardImage < 0 || Data.LastDiscarder > 3)
        return;
    SeatState& giver = Data.SeatRec[Data.LastDiscarder];
    giver.RiverX = Data.LastDiscardX;
    giver.RiverY = Data.LastDiscardY;
    if (Data.LastDiscarder == 3 && Data.RightDiscardCount > 0)
        --Data.RightDiscardCount;
}

// The kongs of the hand by position, for the settlement board.
void bookKong(int p, int section, int code)
{
    auto& rows = Data.GangTable[static_cast<size_t>(p)];
    const int n = rows[static_cast<size_t>(GangRow(section, 0))] + 1;
    if (n > GangPairsPerSection)
        return;
    rows[static_cast<size_t>(GangRow(section, 0))] = static_cast<std::int16_t>(n);
    rows[static_cast<size_t>(GangRow(section, 2 * n - 1))] = static_cast<std::int16_t>(code & 15);
    rows[static_cast<size_t>(GangRow(section, 2 * n))] = static_cast<std::int16_t>((code >> 4) & 15);
}

void showChiPeng(const Claim& c)
{
    SeatState& s = Data.SeatRec[static_cast<size_t>(c.p)];
    const int m = s.MeldEnd, fc = s.FirstConcealed, cc = s.ConcealedCount;
    takeBackDiscard();
    if (!faceUpWatched(c.p)) {
        SideSlot(c.p, m - 2) = SideSlot(c.p, fc);
        SideSlot(c.p, m - 1) = SideSlot(c.p, fc + 1);
        SideSlot(c.p, m).Img = Data.LastDiscardImage;
        if (c.kind == ClaimPeng)
            for (int j = 0; j < 3; ++j) {
                SideSlot(c.p, m - 2 + j).SlotKind = SlotPeng;
                SideSlot(c.p, m - 2 + j).Tile = static_cast<std::int16_t>(c.t[static_cast<size_t>(j)]);
            }
        SideSlot(c.p, fc + cc) = SideSlot(c.p, fc + 2);
    }
    s.ConcealedCount = static_cast<std::int16_t>(std::max(0, cc - 2));
    s.FirstConcealed = static_cast<std::int16_t>(fc + 3);
    if (faceUpWatched(c.p)) {
        if (c.kind == ClaimChi)
            SideMeldChi(static_cast<std::int16_t>(c.t[0]), static_cast<std::int16_t>(c.t[1]));
        else
            SideMeldPeng(static_cast<std::int16_t>(c.t[0]));
    }
    SetTileSizes(MeldTileSize);
    for (int j = 2; j >= 0; --j) {
        Image* im = layMeldTile(c.p, m - j, SideFacePicture(c.p, c.t[static_cast<size_t>(2 - j)]));
        if (im && (c.p == 0 || c.p == 1))
            im->BringToFront();
        else if (im && c.p == 3)
            im->SendToBack();
    }
    s.MeldEnd = static_cast<std::int16_t>(m + 3);
    if (c.p != 0 && s.ConcealedCount > 0) {
        const int last = s.FirstConcealed + s.ConcealedCount - 1;
        if (Image* im = SideImage(SideSlot(c.p, last).Img)) {
            SetTileSizes(HandTileSize);
            const TilePlace at = StandingPlace(c.p, last, false);
            SetTileSizes(MeldTileSize);
            im->Move(at.left, at.top);
        }
    }
}

void showKong(const Claim& c)
{
    SeatState& s = Data.SeatRec[static_cast<size_t>(c.p)];
    const bool concealed = c.kind == ClaimAnGang;
    Data.DrawFromFront = false;
    if (!concealed)
        takeBackDiscard();
    const int fc = s.FirstConcealed, cc = s.ConcealedCount;
    if (!faceUpWatched(c.p)) {
        const int m = s.MeldEnd;
        // The first three concealed slots, read before any is written over.
        const TileEntry a = SideSlot(c.p, fc), b = SideSlot(c.p, fc + 1), d = SideSlot(c.p, fc + 2);
        SideSlot(c.p, m) = a;
        SideSlot(c.p, m - 1) = b;
        SideSlot(c.p, m - 2) = d;
        if (concealed)
            Data.LastDiscardImage = SideSlot(c.p, fc + cc - 1).Img;
    }
    s.ConcealedCount = static_cast<std::int16_t>(std::max(0, cc - 3));
    s.FirstConcealed = static_cast<std::int16_t>(fc + 3);
    if (faceUpWatched(c.p)) {
        if (concealed)
            SideMeldAnGang(static_cast<std::int16_t>(c.t[0]));
        else
            SideMeldMingGang(static_cast<std::int16_t>(c.t[0]));
    }
    SetTileSizes(MeldTileSize);
    const int m = s.MeldEnd;
    const float tw = Data.TileW[static_cast<size_t>(c.p)], th = Data.TileH[static_cast<size_t>(c.p)];
    Image* fourth = SideImage(Data.LastDiscardImage);
    if (fourth) {
        fourth->BringToFront();
        fourth->SetBounds(fourth->Left(), fourth->Top(), tw, th);
    }
    const int back = 36 * c.p + 8;
    for (int j = 0; j < 3; ++j) {
        const int code = c.p == 0 ? c.t[2] : c.t[static_cast<size_t>(j)];
        Image* im = layMeldTile(c.p, m - 2 + j, concealed ? back : SideFacePicture(c.p, code));
        if (im && c.p == 1)
            im->BringToFront();
        else if (im && c.p == 3)
            im->SendToBack();
    }
    if (fourth) {
        const float raise = 18 * Data.ScaleY;
        const Image* middle = SideImage(SideSlot(c.p, m - 1).Img);
        const SeatState& seat = s;
        switch (c.p) {
        case 0: fourth->Move(middle ? middle->Left() : meldPlace(0, m - 1).left, seat.HandY - raise); break;
        case 2: fourth->Move(seat.HandX - static_cast<float>(m - 1) * tw, seat.HandY - raise); break;
        default: {
            const TilePlace at = middle ? TilePlace{middle->Left(), middle->Top()} : meldPlace(c.p, m - 1);
            fourth->Move(at.left, at.top - raise);
            fourth->BringToFront();
            break;
        }
        }
        const bool face = !concealed || c.p == 0;
        SetTilePicture(Data.LastDiscardImage, face ? SideFacePicture(c.p, c.t[2]) : back);
    }
    if (concealed && s.ConcealedCount > 0)
        s.ConcealedCount = static_cast<std::int16_t>(s.ConcealedCount - 1);
    s.MeldEnd = static_cast<std::int16_t>(m + 3);
    bookKong(c.p, concealed ? GangConcealed : GangOfDiscard, c.t[1]);
}

// Where tile k of a set-aside stack lies: red dragons on slot 0's place,
// wild tiles on slot 1's.
TilePlace setAsidePlace(int p, bool red, int k)
{
    const SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
    const float sx = Data.ScaleX, sy = Data.ScaleY, up = 18 * static_cast<float>(k) * sy;
    const float tw = Data.TileW[static_cast<size_t>(p)], th = Data.TileH[static_cast<size_t>(p)];
    if (red)
        return {seat.HandX - (p == 3 ? 10 * sx : 0), seat.HandY - up};
    switch (p) {
    case 0: return {seat.HandX + tw - 2, seat.HandY - up};
    case 1: return {seat.HandX - 5 * sx, seat.HandY + th - 17 * sy - up};
    case 2: return {seat.HandX - tw, seat.HandY - up};
    default: return {seat.HandX - 5 * sx - 10 * sx, seat.HandY - (th - 17) - up};
    }
}

void showOneTileKong(const Claim& c)
{
    SeatState& s = Data.SeatRec[static_cast<size_t>(c.p)];
    const int t = c.t[2];
    Data.DrawFromFront = false;
    const int work = s.MeldEnd - 2;
    if (!faceUpWatched(c.p))
        SideSlot(c.p, work) = SideSlot(c.p, s.FirstConcealed + s.ConcealedCount - 1);
    if (s.ConcealedCount > 0)
        s.ConcealedCount = static_cast<std::int16_t>(s.ConcealedCount - 1);
    if (faceUpWatched(c.p))
        SideMeldAddGang(static_cast<std::int16_t>(t));
    SetTileSizes(MeldTileSize);
    const int img = SideSlot(c.p, work).Img;
    Image* tile = SideImage(img);
    if (tile) {
        tile->BringToFront();
        tile->SetBounds(tile->Left(), tile->Top(), Data.TileW[static_cast<size_t>(c.p)],
                        Data.TileH[static_cast<size_t>(c.p)]);
    }
    bookKong(c.p, GangAdded, t);
    if (t == kRedDragon && s.RedKongCount == 0)
        SideSlot(c.p, 0) = SideSlot(c.p, work);

    const bool red = ((t >> 4) & 15) == 1 && (t & 15) == 5;
    if (red || (Data.WildTile > 0 && t == Data.WildTile)) {
        std::int16_t& count = red ? s.RedKongCount : s.WildKongCount;
        CheckIndex(count, 0, 3, "set-aside tile");
        const int k = count;
        if (tile) {
            const TilePlace at = setAsidePlace(c.p, red, k);
            tile->Move(at.left, at.top);
        }
        if (c.p != 2)
            Data.SpecialKongImg[static_cast<size_t>(c.p)][static_cast<size_t>((red ? 0 : 4) + k)] =
                static_cast<std::int16_t>(img);
        count = static_cast<std::int16_t>(k + 1);
        if (tile) {
            SetTilePicture(img, SideFacePicture(c.p, t));
            if (c.p == 1)
                tile->SendToBack();
            else if (c.p == 3)
                tile->BringToFront();
        }
        return;
    }

    // An added kong lies over the middle tile of the seat's peng of that tile.
    for (int i = c.p == 0 ? 1 : 2; i <= s.MeldEnd - 5; i += 3) {
        const TileEntry& e = SideSlot(c.p, i);
        if ((e.Tile & 0xFF) != t || e.SlotKind != SlotPeng)
            continue;
        if (!tile)
            return;
        const int m = i + 1;
        const float sx = Data.ScaleX, sy = Data.ScaleY, fm = static_cast<float>(m);
        const float tw = Data.TileW[static_cast<size_t>(c.p)], th = Data.TileH[static_cast<size_t>(c.p)];
        switch (c.p) {
        case 0: tile->Move(s.HandX + fm * (tw - 2 * sx), s.HandY - 18 * sy); break;
        case 1: tile->Move(s.HandX - 5 * sx * fm, s.HandY + fm * (th - 17 * sy) - 17 * sy); break;
        case 2: tile->Move(s.HandX - fm * tw, s.HandY - 18 * sy); break;
        default: {
            const Image* middle = SideImage(SideSlot(c.p, m).Img);
            tile->Move(middle ? middle->Left() : meldPlace(3, m).left, s.HandY - fm * (th - 17 * sy) - 17 * sy);
            break;
        }
        }
        SetTilePicture(img, SideFacePicture(c.p, t));
        return;
    }
}

void markWinner(int p)
{
    if (Data.WinnerPos >= 0)
        return;
    ScoreForm& score = Score();
    for (int i = 0; i < 4; ++i)
        score.ID(i).SetForeColorNumber(0xFF00);
    Data.WinnerPos = static_cast<std::int16_t>(p);
    score.ID(p).SetForeColorNumber(0xFF);
}

void frontAll(int p, int from, int to, bool front)
{
    for (int k = from; k <= to; ++k)
        if (Image* im = SideImage(Data.SpecialKongImg[static_cast<size_t>(p)][static_cast<size_t>(k)]))
            front ? im->BringToFront() : im->SendToBack();
}

// The side hands are restacked so that each tile covers the one before it
// (left) or lies behind the one below it (right).
void closing(const Claim& c)
{
    const SeatState& s = Data.SeatRec[static_cast<size_t>(c.p)];
    if (c.p == 1 || c.p == 3) {
        const int first = s.FirstConcealed, last = s.FirstConcealed + s.ConcealedCount - 1;
        for (int k = first; k <= last; ++k)
            if (Image* im = SideImage(SideSlot(c.p, k).Img))
                im->SetVisible(false);
        for (int k = first; k <= last; ++k)
            if (Image* im = SideImage(SideSlot(c.p, k).Img)) {
                im->SetVisible(true);
                c.p == 1 ? im->BringToFront() : im->SendToBack();
            }
    }
    if (c.kind != ClaimAddGang)
        return;
    const int wild = s.WildKongCount, red = s.RedKongCount;
    if (c.p == 1) {
        if (Image* im = SideImage(SideSlot(1, 1).Img); im && SideSlot(1, 1).Img >= 0)
            im->SendToBack();
        frontAll(1, 5, 3 + wild, true);
        if (SideSlot(1, 0).Img >= 0) {
            frontAll(1, 0, red - 1, false);
            if (red > wild)
                frontAll(1, wild, red - 1, true);
        }
    } else if (c.p == 3) {
        frontAll(3, 4, 3 + wild, true);
        frontAll(3, 0, red - 1, true);
    }
}

} // namespace

void SideShowMeld(std::int16_t kind, std::uint8_t seat, const std::array<std::int16_t, 3>& tiles)
{
    WithErrorExit([&] {
        SetTileSizes(MeldTileSize);
        const Claim c{kind, ScreenPosition(seat), {tiles[0] & 0xFF, tiles[1] & 0xFF, tiles[2] & 0xFF}};
        if (c.p != 0 && (!Data.Spectating || Data.SpectatorLive))
            announce(c);
        switch (kind) {
        case ClaimChi:
        case ClaimPeng: showChiPeng(c); break;
        case ClaimMingGang:
        case ClaimAnGang: showKong(c); break;
        case ClaimAddGang: showOneTileKong(c); break;
        case ClaimWin: markWinner(c.p); break;
        default: break;
        }
        closing(c);
    });
}

} // namespace jc
