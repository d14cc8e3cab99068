// Claims at the watched table: the announcement of another seat's claim, and
// the melds, kongs, set-aside tiles and the winner that every claim leaves.
#include <QString>
#include <algorithm>

#include "connection/lobby.h"
#include "platform/runtime_error.h"
#include "play/boards.h"
#include "play/claim_bubble.h"
#include "play/claim_display.h"
#include "play/deal.h"
#include "play/other_melds.h"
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

// The tile code has 1 in its high four bits and 5 in its low four, the same pair showOneTileKong
// tests for.
constexpr int kRedDragon = 0x15;

// p is the screen position, not the seat number from the caller, and t holds the tile codes cut to
// their low byte.
struct Claim {
    int kind;
    int p;
    std::array<int, 3> t;
};

// Narrowing loses nothing, as SideShowMeld has already masked the codes to 0..255.
ClaimTiles claimTiles(const Claim& c)
{
    return {static_cast<std::int16_t>(c.t[0]), static_cast<std::int16_t>(c.t[1]), static_cast<std::int16_t>(c.t[2])};
}

// The watched seat's slots hold its tile codes, so its claims take the slots
// of the claimed codes whether the hand is shown or not: the reveal at the
// end of the hand then shows the tiles the player still holds.
bool keepsCodes(int p) { return p == 0; }

} // namespace

// The red dragon is tested before the wild tile, so a red dragon that is also wild is announced as
// a red dragon. showOneTileKong gives it the same precedence when choosing the stack.
ClaimAnnouncement SideAnnouncement(int kind, int t2)
{
    // The own game announces every one-tile kong as an added kong; the
    // spectator names the red dragon and the wild tile set aside.
    if (kind == ClaimAddGang && (t2 & 0xFF) == kRedDragon)
        return {4, QStringLiteral("04")};
    if (kind == ClaimAddGang && t2 == Data.WildTile)
        return {5, QStringLiteral("05")};
    return {ClaimWordIndex(static_cast<std::int16_t>(kind)), ClaimVoiceNumber(static_cast<std::int16_t>(kind))};
}

namespace {

// Bubble, word and voice of another seat's claim, for two seconds.
void announce(const Claim& c)
{
    MainFormWindow& f = MainForm();
    if (c.kind > 1)
        PlaceClaimBubble(c.p);
    const ClaimAnnouncement a = SideAnnouncement(c.kind, c.t[2]);
    if (a.word >= 0)
        LoadResourcePicture(*f.Words, WordPics[static_cast<size_t>(a.word)]);
    if (Data.ActionSoundOn) {
        PlaySoundFile(a.voice.isEmpty() ? QString() : VoicePath(Data.Player[static_cast<size_t>(c.p)], a.voice), false);
        SetSoundVolume(3000);
    }
    SleepSeconds(2.0f);
    f.Speak(c.p - 1).SetVisible(false);
    f.Words->SetVisible(false);
}

// Sizes, places and pictures a meld tile; nullptr when the slot has no image.
Image* layMeldTile(int p, int s, int picture)
{
    Image* im = SideImage(HandSlot(p, s).Img);
    if (!im)
        return nullptr;
    // TileW and TileH hold whichever size set was chosen last, so callers must select the meld
    // sizes first.
    im->SetWidth(Data.TileW[static_cast<size_t>(p)]);
    im->SetHeight(Data.TileH[static_cast<size_t>(p)]);
    // Neighbours in the bottom row overlap by 2 * ScaleX. With a width of 40 and a scale of 1,
    // slot 3 lies 3 * 38 = 114 right of HandX.
    if (p == 0)
        im->Move(Data.SeatRec[0].HandX + static_cast<float>(s) * (Data.TileW[0] - 2 * Data.ScaleX), Data.SeatRec[0].HandY);
    else
        PlaceMeldTile(p, s, *im);
    SetTilePicture(HandSlot(p, s).Img, picture);
    return im;
}

// The claimed discard leaves its river: the discarder's next discard takes
// its place. Without a known last discard there is nothing to take back.
void takeBackDiscard()
{
    if (Data.LastDiscardImage < 0 || Data.LastDiscarder > 3)
        return;
    // Putting back the position saved at the last discard is enough, because the river keeps only
    // its next free place.
    SeatState& giver = Data.SeatRec[Data.LastDiscarder];
    giver.RiverX = Data.LastDiscardX;
    giver.RiverY = Data.LastDiscardY;
    if (Data.LastDiscarder == 3 && Data.RightDiscardCount > 0)
        --Data.RightDiscardCount;
}

void showChiPeng(const Claim& c)
{
    SeatState& s = Data.SeatRec[static_cast<size_t>(c.p)];
    const int m = s.MeldEnd;
    takeBackDiscard();
    if (keepsCodes(c.p)) {
        s.ConcealedCount = static_cast<std::int16_t>(s.ConcealedCount - 2);
        s.FirstConcealed = static_cast<std::int16_t>(s.FirstConcealed + 3);
    } else {
        MoveChiPengSlots(c.p, static_cast<std::int16_t>(c.kind), claimTiles(c));
    }
    // A seat that held fewer tiles than the claim takes has none left.
    s.ConcealedCount = std::max<std::int16_t>(s.ConcealedCount, 0);
    if (keepsCodes(c.p)) {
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
        if (Image* im = SideImage(HandSlot(c.p, last).Img)) {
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
    if (keepsCodes(c.p)) {
        s.ConcealedCount = static_cast<std::int16_t>(s.ConcealedCount - 3);
        s.FirstConcealed = static_cast<std::int16_t>(s.FirstConcealed + 3);
    } else {
        MoveKongSlots(c.p, static_cast<std::int16_t>(c.kind));
    }
    s.ConcealedCount = std::max<std::int16_t>(s.ConcealedCount, 0);
    if (keepsCodes(c.p)) {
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
        const Image* middle = SideImage(HandSlot(c.p, m - 1).Img);
        const SeatState& seat = s;
        switch (c.p) {
        case 0: fourth->Move(middle ? middle->Left() : seat.HandX + static_cast<float>(m - 1) * (tw - 2 * Data.ScaleX),
                             seat.HandY - raise);
            break;
        case 2: fourth->Move(seat.HandX - static_cast<float>(m - 1) * tw, seat.HandY - raise); break;
        default:
            // Without a middle tile the fourth stays where it lay.
            if (middle)
                fourth->Move(middle->Left(), middle->Top() - raise);
            fourth->BringToFront();
            break;
        }
        const bool face = !concealed || c.p == 0;
        SetTilePicture(Data.LastDiscardImage, face ? SideFacePicture(c.p, c.t[2]) : back);
    }
    if (concealed && s.ConcealedCount > 0)
        s.ConcealedCount = static_cast<std::int16_t>(s.ConcealedCount - 1);
    s.MeldEnd = static_cast<std::int16_t>(m + 3);
}

// Where tile k of a set-aside stack lies: red dragons on slot 0's place,
// wild tiles on slot 1's.
TilePlace setAsidePlace(int p, bool red, int k)
{
    const SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
    // Each further tile lies 18 scaled units higher, so at a scale of 1 the third one, k = 2, is
    // raised by 36.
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
    if (!keepsCodes(c.p))
        HandSlot(c.p, work) = HandSlot(c.p, s.FirstConcealed + s.ConcealedCount - 1);
    if (s.ConcealedCount > 0)
        s.ConcealedCount = static_cast<std::int16_t>(s.ConcealedCount - 1);
    if (keepsCodes(c.p))
        SideMeldAddGang(static_cast<std::int16_t>(t));
    SetTileSizes(MeldTileSize);
    const int img = HandSlot(c.p, work).Img;
    Image* tile = SideImage(img);
    if (tile) {
        tile->BringToFront();
        tile->SetBounds(tile->Left(), tile->Top(), Data.TileW[static_cast<size_t>(c.p)],
                        Data.TileH[static_cast<size_t>(c.p)]);
    }
    if (t == kRedDragon && s.RedKongCount == 0)
        HandSlot(c.p, 0) = HandSlot(c.p, work);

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
    const int i = FindPengMeld(c.p, static_cast<std::int16_t>(t));
    if (i < 0 || !tile)
        return;
    const int m = i + 1;
    const float sx = Data.ScaleX, sy = Data.ScaleY, fm = static_cast<float>(m);
    const float tw = Data.TileW[static_cast<size_t>(c.p)], th = Data.TileH[static_cast<size_t>(c.p)];
    switch (c.p) {
    case 0: tile->Move(s.HandX + fm * (tw - 2 * sx), s.HandY - 18 * sy); break;
    case 1: tile->Move(s.HandX - 5 * sx * fm, s.HandY + fm * (th - 17 * sy) - 17 * sy); break;
    case 2: tile->Move(s.HandX - fm * tw, s.HandY - 18 * sy); break;
    default: {
        const Image* middle = SideImage(HandSlot(c.p, m).Img);
        tile->Move(middle ? middle->Left() : s.HandX - 5 * sx * fm - 10 * sx, s.HandY - fm * (th - 17 * sy) - 17 * sy);
        break;
    }
    }
    SetTilePicture(img, SideFacePicture(c.p, t));
}

void frontAll(int p, int from, int to, bool front)
{
    // The order matters, since each image goes in front of, or behind, all those handled before
    // it. An empty range, such as 0 to -1 with no tiles set aside, does nothing.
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
        // With no concealed tiles last is first - 1, and both loops are skipped.
        const int first = s.FirstConcealed, last = s.FirstConcealed + s.ConcealedCount - 1;
        for (int k = first; k <= last; ++k)
            if (Image* im = SideImage(HandSlot(c.p, k).Img))
                im->SetVisible(false);
        for (int k = first; k <= last; ++k)
            if (Image* im = SideImage(HandSlot(c.p, k).Img)) {
                im->SetVisible(true);
                c.p == 1 ? im->BringToFront() : im->SendToBack();
            }
    }
    // Only a one-tile kong changes the set-aside stacks, so other claims leave their stacking
    // alone.
    if (c.kind != ClaimAddGang)
        return;
    const int wild = s.WildKongCount, red = s.RedKongCount;
    if (c.p == 1) {
        if (Image* im = SideImage(HandSlot(1, 1).Img); im && HandSlot(1, 1).Img >= 0)
            im->SendToBack();
        // Entry 4 is the first wild tile and is left out here. With three wild tiles, entries 5
        // and 6 are raised in turn, each above the one before.
        frontAll(1, 5, 3 + wild, true);
        if (HandSlot(1, 0).Img >= 0) {
            frontAll(1, 0, red - 1, false);
            // Red dragons that reach higher than the wild stack come forward again. With three red
            // and one wild, entries 1 and 2 are raised while entry 0 stays behind.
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
        // The seat is turned into a screen position once, and everything below indexes by that.
        // The masking drops all but the low byte of each tile.
        const Claim c{kind, ScreenPosition(seat), {tiles[0] & 0xFF, tiles[1] & 0xFF, tiles[2] & 0xFF}};
        // The kongs go into the kong table as the own game books them, so
        // that the settlement names them.
        BookKong(c.p, kind, tiles);
        // Position 0 is never announced, and a spectator who is not yet live gets no announcement
        // either, so claims made before that are laid without the two-second wait.
        if (c.p != 0 && (!Data.Spectating || Data.SpectatorLive))
            announce(c);
        // The slots change only after the announcement, so the tiles stay where they were while
        // the bubble shows. A win moves no tiles, and an unknown kind changes no meld.
        switch (kind) {
        case ClaimChi:
        case ClaimPeng: showChiPeng(c); break;
        case ClaimMingGang:
        case ClaimAnGang: showKong(c); break;
        case ClaimAddGang: showOneTileKong(c); break;
        case ClaimWin: MarkFirstWin(c.p); break;
        default: break;
        }
        // This comes last because it reads the first slot, tile count and stack counts that the
        // claim has just updated.
        closing(c);
    });
}

} // namespace jc
