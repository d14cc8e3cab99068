/*
 * Finds the chi, peng and kong combinations in the own hand, offers them as buttons and sends the
 * answer to the server. The finders work on slot numbers and leave the chi and kong choices in
 * Data, where the button code picks them up; they rely on equal tiles and suits lying side by side
 * in the concealed hand. The chi, peng and kong senders copy tiles into the next meld's slots,
 * send the packet and set ReplySent. They leave the seat's counters alone: claim_display moves
 * those when the server announces the claim.
 */
#include "play/claim_sends.h"

#include <array>

#include "connection/frames.h"
#include "connection/lobby.h"
#include "connection/message.h"
#include "platform/diagnostics.h"
#include "platform/runtime_error.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

constexpr int kStanding[4][2] = {{48, 78}, {35, 66}, {37, 50}, {35, 66}};
constexpr long kGreen = 0xFF00;

// A tile code keeps its suit in bits 4 to 7 and its rank in the low four bits: 0x25 is suit 2,
// rank 5.
int suitOf(int code) { return (code >> 4) & 15; }
int rankOf(int code) { return code & 15; }

std::int16_t claimedValue(int code) { return static_cast<std::int16_t>((code & 0xFFF) | ClaimedFlag); }

TileEntry& handSlot(int s)
{
    CheckIndex(s, 0, 17, "hand slot");
    return Data.SeatRec[0].Hand[static_cast<size_t>(s)];
}

// The first of the next meld's three slots, just before the concealed tiles.
int nextMeldStart()
{
    // MeldEnd is the last slot of the meld still to be laid, so 6 gives start 4. Below 2 the start
    // would be negative.
    const int end = Data.SeatRec[0].MeldEnd;
    CheckIndex(end, 2, 17, "meld end");
    return end - 2;
}

// The kind travels in the first value and the tiles in the other three, the order in which
// ShowClaimAction's callers take them apart.
void sendClaim(std::int16_t kind, std::int16_t v1, std::int16_t v2, std::int16_t v3)
{
    MsgRec m;
    m.Code = MsgClaim;
    m.Seat = Data.SeatRec[0].SeatBit;
    m.Value = {kind, v1, v2, v3};
    SendPacket(m);
}

// The own standing picture of a hand slot's tile on a choice button.
void putStandingPicture(Image& button, int slot)
{
    // The standing pictures follow the four sets of 36 face-up ones, hence 144 to 179.
    const int pic = 144 + TileIndex(handSlot(slot).Tile);
    CheckIndex(pic, 144, 179, "standing tile picture");
    LoadResourcePicture(button, TilePics[static_cast<size_t>(pic)]);
}

void showChoiceButton(Image& button, float top, float left)
{
    const float h = Data.TileH[0] * 0.8f;
    const float w = Data.TileW[0] * 0.8f;
    button.SetHeight(h);
    button.SetWidth(w);
    button.SetTop(top);
    button.SetLeft(left);
    button.SetVisible(true);
    button.BringToFront();
    button.SetEnabled(true);
}

} // namespace

// Returns the number of ChiChoice entries filled, two slots per option: 0, 2, 4 or 6. The run
// search stops at the first gap in the suit, so the hand must be sorted.
int FindChiOptions(std::int16_t tile)
{
    const SeatState& seat = Data.SeatRec[0];
    const int fc = seat.FirstConcealed;
    const int end = fc + seat.ConcealedCount;  // one past the last concealed slot
    const int suit = suitOf(tile);
    int first = -1, last = -1;
    for (int s = fc; s < end; ++s) {
        if (suitOf(handSlot(s).Tile) == suit) {
            first = last = s;
            while (last + 1 < end && suitOf(handSlot(last + 1).Tile) == suit)
                ++last;
            break;
        }
    }
    // Covers both no tile of the suit, where first and last are still -1, and a single one, as a
    // chi needs two.
    if (last - first <= 0)
        return 0;

    std::array<int, 10> cnt{};  // by rank 1..9
    for (int s = first; s <= last; ++s) {
        const int r = rankOf(handSlot(s).Tile);
        CheckIndex(r, 1, 9, "tile rank");
        ++cnt[static_cast<size_t>(r)];
    }
    auto count = [&](int r) {
        CheckIndex(r, 1, 9, "tile rank");
        return cnt[static_cast<size_t>(r)];
    };
    // The slot of the last tile of rank k in the run.
    auto slotOf = [&](int k) {
        // Adds up the tiles of rank k and below. With first 4 and ranks 3, 3, 4, 5 in the run,
        // rank 4 gives 4 + 3 - 1 = slot 6.
        int pos = 0;
        for (int r = 1; r <= k; ++r)
            pos += cnt[static_cast<size_t>(r)];
        return static_cast<std::int16_t>(first + pos - 1);
    };

    const int r = rankOf(tile);
    int n = 0;
    auto add = [&](int lo, int hi) {
        Data.ChiChoice[static_cast<size_t>(n)] = slotOf(lo);
        Data.ChiChoice[static_cast<size_t>(n + 1)] = slotOf(hi);
        n += 2;
    };
    // The claimed tile is tried as the highest, middle and lowest of the sequence. Rank 5 with 3,
    // 4, 6, 7 in hand yields 3-4, 4-6 and 6-7, so n is 6. The rank tests come first because
    // count() raises an error outside 1 to 9.
    if (r > 2 && count(r - 2) > 0 && count(r - 1) > 0)
        add(r - 2, r - 1);
    if (r > 1 && r < 9 && count(r - 1) > 0 && count(r + 1) > 0)
        add(r - 1, r + 1);
    if (r < 8 && count(r + 1) > 0 && count(r + 2) > 0)
        add(r + 1, r + 2);
    return n;
}

// Looks only for the kinds whose bits are set in KongKinds. The order of the three searches
// matters, since a time-out answers with the first option found.
std::vector<GangOption> FindGangOptions()
{
    const SeatState& seat = Data.SeatRec[0];
    const int fc = seat.FirstConcealed;
    const int end = fc + seat.ConcealedCount;
    std::vector<GangOption> found;
    auto add = [&](int slot, std::int16_t kind) {
        // The table of choices takes ten entries; the check comes before the write.
        CheckIndex(static_cast<long long>(found.size()), 0, 9, "kong options");
        Data.GangChoice[found.size()] = static_cast<std::int16_t>(slot);
        found.push_back({static_cast<std::int16_t>(slot), kind});
    };

    if (Data.KongKinds & ClaimAddGang) {
        // Laid melds start at slots 1, 4, 7 and so on. With MeldEnd 9 the loop visits 1 and 4, as
        // 7 to 9 is still free.
        for (int h = 1; h <= seat.MeldEnd - 5; h += 3) {
            if (handSlot(h).SlotKind != SlotPeng)
                continue;
            for (int e = fc; e < end; ++e) {
                if (handSlot(e).Tile == handSlot(h).Tile) {
                    add(e, ClaimAddGang);
                    break;
                }
            }
        }
    }
    if (Data.KongKinds & ClaimMingGang) {
        for (int h = fc; h <= end - 3; ++h) {
            const int t = handSlot(h).Tile;
            // In a sorted hand, equal tiles at h and h + 2 mean three alike. One discard can
            // complete only one such kong, hence the break.
            if (t == handSlot(h + 2).Tile && t == Data.LastDiscardTile) {
                add(h, ClaimMingGang);
                break;
            }
        }
    }
    if (Data.KongKinds & ClaimAnGang) {
        // Equal ends of a four-slot window mean four alike. There is no break, because a hand may
        // hold several concealed kongs.
        for (int h = fc; h <= end - 4; ++h)
            if (handSlot(h).Tile == handSlot(h + 3).Tile)
                add(h, ClaimAnGang);
    }
    return found;
}

// Returns the first slot of two neighbouring tiles equal to tile, or -1. A hand of fewer than two
// concealed tiles never enters the loop.
int FindPengPair(std::int16_t tile)
{
    const SeatState& seat = Data.SeatRec[0];
    const int fc = seat.FirstConcealed;
    for (int f = fc; f <= fc + seat.ConcealedCount - 2; ++f)
        if (handSlot(f).Tile == tile && handSlot(f + 1).Tile == tile)
            return f;
    return -1;
}

void StartReplyCountdown(int seconds)
{
    MainFormWindow& f = MainForm();
    Data.Countdown = static_cast<std::int16_t>(seconds);
    f.Number->SetCaption(QString::number(Data.Countdown));
    f.Number->SetForeColorNumber(kGreen);
    f.Number->SetVisible(true);
    f.Time_Img->SetVisible(true);
    f.Time_Img->BringToFront();
    // Raised after the clock picture, so that the digits stay on top of it.
    f.Number->BringToFront();
    Data.ReplyWait = true;
    Data.ReplyTicks = 0;
    Diagnose(QStringLiteral("countdown"), QString::number(seconds));
}

// Whole seconds: a TurnTime of 15 gives 7.
void StartChoiceCountdown() { StartReplyCountdown(Data.TurnTime / 2); }

void ShowChiChoices(std::int16_t tile)
{
    MainFormWindow& f = MainForm();
    SetTileSizes(kStanding);
    // Sorted before the search, because ChiChoice stores slot numbers that a later sort would make
    // wrong.
    SortHand(0, Data.SeatRec[0].ConcealedCount);
    const int n = FindChiOptions(tile);
    // Two entries are a single option, which is sent without asking.
    if (n == 2) {
        f.Operation(0).SetVisible(false);
        SendChi(Data.ChiChoice[0], Data.ChiChoice[1]);
        return;
    }
    for (int k = 1; k <= 4; ++k) {
        f.Operation(k).SetVisible(false);
        f.Operation(k).SetEnabled(false);
    }
    for (int k = 0; k < n; ++k) {
        Image& button = f.Chi(k);
        putStandingPicture(button, Data.ChiChoice[static_cast<size_t>(k)]);
        const float h = Data.TileH[0] * 0.8f;
        const float w = Data.TileW[0] * 0.8f;
        // The two tiles of an option stand side by side and further options stack upwards: k = 3
        // is row 1, column 1. Rows are 0.8 of a button height apart, so they overlap a little.
        showChoiceButton(button, f.Operation(0).Top() - static_cast<float>(k / 2) * h * 0.8f,
                         f.Operation(1).Left() + static_cast<float>(k % 2) * w);
    }
    // With no option the countdown still runs and its end answers.
    StartChoiceCountdown();
}

void SendGangOfKind(std::int16_t kind, std::int16_t slot)
{
    switch (kind) {
    case ClaimAddGang:
        SendAddGang(slot);
        break;
    case ClaimMingGang:
        SendMingGang(slot);
        break;
    case ClaimAnGang:
        SendAnGang(slot);
        break;
    default:
        break;
    }
}

void ShowGangChoices()
{
    WithErrorExit([] {
        MainFormWindow& f = MainForm();
        const std::vector<GangOption> options = FindGangOptions();
        const int n = static_cast<int>(options.size());
        for (int k = 0; k < n; ++k)
            putStandingPicture(f.Gang(k), options[static_cast<size_t>(k)].slot);

        // The computer player's time-out answers with the first option.
        if (Data.ReplyState == 3) {
            if (n > 0)
                SendGangOfKind(options[0].kind, options[0].slot);
            return;
        }
        if (n == 1) {
            f.Operation(2).SetVisible(false);
            SendGangOfKind(options[0].kind, options[0].slot);
            return;
        }
        for (int k : {0, 1, 3, 4})
            f.Operation(k).SetVisible(false);
        for (int k = 0; k < n; ++k) {
            const float h = Data.TileH[0] * 0.8f;
            showChoiceButton(f.Gang(k), f.Operation(0).Top() - static_cast<float>(k) * h * 0.8f,
                             f.Operation(3).Left());
        }
        StartChoiceCountdown();
    });
}

// a and b are slots of the own hand. The discard goes third whatever its rank, so claiming a 5
// with 4 and 6 sends 4, 6, 5.
void SendChi(std::int16_t a, std::int16_t b)
{
    const int m = nextMeldStart();
    handSlot(m) = handSlot(a);
    handSlot(m + 1) = handSlot(b);
    TileEntry& claimed = handSlot(m + 2);
    claimed.Tile = Data.LastDiscardTile;
    claimed.Img = Data.LastDiscardImage;
    for (int s = m; s <= m + 2; ++s)
        handSlot(s).SlotKind = SlotChi;
    sendClaim(ClaimChi, claimedValue(handSlot(m).Tile), claimedValue(handSlot(m + 1).Tile),
              claimedValue(handSlot(m + 2).Tile));
    Data.ReplySent = true;
}

void SendPeng(std::int16_t tile)
{
    // Drops everything above the low byte, since flag bits would keep the tile from matching one
    // in the hand.
    tile = static_cast<std::int16_t>(tile & 0xFF);
    const int f = FindPengPair(tile);
    // Without the pair there is no peng to make: the offer is declined.
    if (f < 0) {
        // An answer already given is not followed by a pass.
        if (!Data.ReplySent) {
            sendClaim(ClaimPass, 0, 0, 0);
            Data.ReplySent = true;
        }
        return;
    }
    const int m = nextMeldStart();
    handSlot(m) = handSlot(f);
    handSlot(m + 1) = handSlot(f + 1);
    TileEntry& claimed = handSlot(m + 2);
    claimed.Tile = tile;
    claimed.Img = Data.LastDiscardImage;
    for (int s = m; s <= m + 2; ++s)
        handSlot(s).SlotKind = SlotPeng;
    const std::int16_t v = claimedValue(handSlot(m).Tile);
    sendClaim(ClaimPeng, v, v, v);
    Data.ReplySent = true;
}

// a is the first of three equal tiles. The discard gets no slot of its own, as a kong fills three.
void SendMingGang(std::int16_t a)
{
    const int m = nextMeldStart();
    for (int k = 0; k < 3; ++k) {
        handSlot(m + k) = handSlot(a + k);
        handSlot(m + k).SlotKind = SlotExposedKong;
    }
    const std::int16_t v = claimedValue(handSlot(m).Tile);
    sendClaim(ClaimMingGang, v, v, v);
    Data.ReplySent = true;
}

// Only the added tile is copied, to the first slot of the next meld. The peng stays where it is,
// and the tile goes out as the third value, where BookKong reads it.
void SendAddGang(std::int16_t a)
{
    const int m = nextMeldStart();
    handSlot(m) = handSlot(a);
    handSlot(m).SlotKind = SlotAddedKong;
    sendClaim(ClaimAddGang, 0, 0, claimedValue(handSlot(m).Tile));
    Data.ReplySent = true;
}

void SendAnGang(std::int16_t a)
{
    const int m = nextMeldStart();
    const std::int16_t v = claimedValue(handSlot(a).Tile);
    // Three of the four tiles are copied. The fourth stays in its concealed slot until showKong
    // lowers the count by four.
    for (int k = 0; k < 3; ++k) {
        handSlot(m + k) = handSlot(a + k);
        handSlot(m + k).SlotKind = SlotConcealedKong;
    }
    sendClaim(ClaimAnGang, v, v, v);
    Data.ReplySent = true;
}

// The kind alone announces a win, so the tile values stay zero.
void SendWin() { sendClaim(ClaimWin, 0, 0, 0); }

} // namespace jc
