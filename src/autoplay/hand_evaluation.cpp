/*
 * Scores one suit of a hand in two stages: melds are taken out one at a time, then the leftover
 * tiles gain or lose points by their surroundings. CountHandTiles builds the table, EvaluateSuit
 * picks the suit row and drives ExtractMeld, and one of the two leftover functions finishes the
 * score. Extracted tiles move to the meld table because leftovers near a meld are worth more. The
 * caller's count is changed on the way, so it cannot be scored again as the same hand.
 */
#include "autoplay/hand_evaluation.h"

#include <cstdlib>
#include <string>

#include "platform/runtime_error.h"
#include "table/helpers.h"

namespace jc {

namespace {

constexpr int NoWeight = 20000;

// Count of rank r in a suit row; ranks outside 1..9 count as none.
int At(const std::array<std::int16_t, 10>& row, int r)
{
    return r >= 1 && r <= 9 ? row[static_cast<size_t>(r)] : 0;
}

std::int16_t ToScore(long v)
{
    if (v < -32768 || v > 32767)
        throw RuntimeError("suit score overflow: " + std::to_string(v));
    return static_cast<std::int16_t>(v);
}

// One extraction pass: the least-connected tile that can start a meld and the
// cheapest meld through it, or false when no meld is left.
bool ExtractMeld(std::array<std::int16_t, 10>& c, std::array<std::int16_t, 10>& m, bool honours)
{
    std::array<int, 10> w{};
    int best = NoWeight, anchor = 0, anchorFlags = 0;
    for (int r = 1; r <= 9; ++r) {
        if (c[static_cast<size_t>(r)] <= 0)
            continue;
        // The weight measures how much company a tile has. With one each of 1, 2 and 3 the weights
        // are 6, 7 and 6, so rank 1 becomes the anchor, the lower rank winning the tie.
        int weight = honours ? 3 * At(c, r)
                             : At(c, r - 2) + 2 * At(c, r - 1) + 3 * At(c, r) + 2 * At(c, r + 1) + At(c, r + 2);
        int flags = 0;
        if (!honours) {
            // The flags record which melds are possible through r: 1 with r highest in a run, 2 in
            // the middle, 4 lowest, 8 for a triplet. Honours can only get 8.
            if (r > 2 && At(c, r - 2) > 0 && At(c, r - 1) > 0)
                flags |= 1;
            if (r > 1 && r < 9 && At(c, r - 1) > 0 && At(c, r + 1) > 0)
                flags |= 2;
            if (r < 8 && At(c, r + 1) > 0 && At(c, r + 2) > 0)
                flags |= 4;
        }
        if (At(c, r) >= 3)
            flags |= 8;
        if (flags == 0)
            weight = 0;
        w[static_cast<size_t>(r)] = weight;
        if (weight > 0 && weight < best) {
            best = weight;
            anchor = r;
            anchorFlags = flags;
        }
    }
    if (anchor == 0)
        return false;

    // Meld costs need the weights of ranks above the anchor too, so they are compared only after
    // the loop has filled w.
    auto W = [&w](int r) { return r >= 1 && r <= 9 ? w[static_cast<size_t>(r)] : 0; };
    const int r = anchor;
    std::array<int, 3> meld{};
    int cost = NoWeight;
    auto consider = [&](int flag, int c0, std::array<int, 3> ranks) {
        if ((anchorFlags & flag) && c0 < cost) {
            cost = c0;
            meld = ranks;
        }
    };
    // The cost is the weight of the other two tiles, so the meld that uses the least connected
    // neighbours wins. On a tie the earlier call stands: triplet first, then the run reaching
    // highest.
    consider(8, 2 * W(r), {r, r, r});
    consider(4, W(r + 1) + W(r + 2), {r, r + 1, r + 2});
    consider(2, W(r - 1) + W(r + 1), {r - 1, r, r + 1});
    consider(1, W(r - 2) + W(r - 1), {r - 2, r - 1, r});
    for (int rank : meld) {
        --c[static_cast<size_t>(rank)];
        ++m[static_cast<size_t>(rank)];
    }
    return true;
}

long LeftoverHonours(const std::array<std::int16_t, 10>& c, const std::array<std::int16_t, 10>& m,
                     const std::array<std::int16_t, 10>& seen, long score)
{
    for (int r = 1; r <= 7; ++r) {
        if (c[static_cast<size_t>(r)] <= 0)
            continue;
        // The charge is per rank, not per tile. A lone honour with two copies seen scores -104; a
        // fourth copy left beside its own unseen triplet scores -100 + 150 = 50.
        score -= c[static_cast<size_t>(r)] == 1 ? 100 : 30;
        score -= 2 * seen[static_cast<size_t>(r)];
        score += 50 * m[static_cast<size_t>(r)];
    }
    return score;
}

long LeftoverNumbers(const std::array<std::int16_t, 10>& c, const std::array<std::int16_t, 10>& m,
                     const std::array<std::int16_t, 10>& seen, long score)
{
    for (int r = 1; r <= 9; ++r) {
        if (c[static_cast<size_t>(r)] <= 0)
            continue;
        long v = score - 60 - 2 * seen[static_cast<size_t>(r)];
        if (r == 2 || r == 5 || r == 8) {
            // Ranks 2, 5 and 8 get 54 when one of them is paired, otherwise 10, plus 8 more when
            // they total fewer than two tiles.
            v += (c[2] >= 2 || c[5] >= 2 || c[8] >= 2) ? 54 : 10;
            if (c[2] + c[5] + c[8] < 2)
                v += 8;
        }
        // The centre is favoured. Alone and unseen, a 5 gives -60 + 10 + 8 + 4 + 15 = -23, while a
        // 1 gives -60 + 4 - 4 + 15 = -45.
        score = v + 4 - std::abs(5 - r);
        for (int r2 = 1; r2 <= 9; ++r2) {
            const int d = std::abs(r2 - r);
            const int n = c[static_cast<size_t>(r2)];
            if (n > 0) {
                // Distance 0 includes the tile itself, so a single one adds 15. Division drops
                // fractions: one neighbour at distance 1 adds 27 / 2 = 13.
                if (d <= 1)
                    score += (3 * n * (10 - d)) / 2;
                else if (d == 2)
                    score += (n * (10 - d)) / 2;
                else if (d <= 4)
                    score += (n * (10 - d)) / 3;
            }
            const int melded = m[static_cast<size_t>(r2)];
            if (melded > 0 && d < 3)
                score += (melded * (10 - d)) / 2;
        }
    }
    return score;
}

} // namespace

HandCount CountHandTiles(SeatState& own)
{
    HandCount count;
    const int first = own.FirstConcealed;
    for (int i = first; i < first + own.ConcealedCount; ++i) {
        CheckIndex(i, 0, static_cast<long long>(own.Hand.size()) - 1, "concealed slot");
        TileEntry& e = own.Hand[static_cast<size_t>(i)];
        e.Tile = static_cast<std::int16_t>(e.Tile & 0xFF);
        const int s = BitIndex(static_cast<std::uint8_t>(e.Tile >> 4));
        const int r = e.Tile & 0x0F;
        // Tiles with a suit or rank outside the table are left out of the count without an error.
        if (r >= 1 && r <= 9 && s >= 0 && s <= 3)
            ++count.SuitTileCount[static_cast<size_t>(s)][static_cast<size_t>(r)];
    }
    return count;
}

std::int16_t EvaluateSuit(HandCount& count, const KindTable& seen, int mode, int tile)
{
    const int s = BitIndex(static_cast<std::uint8_t>((tile & 0xFF) >> 4));
    const int k = tile & 0x0F;
    CheckIndex(s, 0, 3, "suit index");
    auto& c = count.SuitTileCount[static_cast<size_t>(s)];
    auto& m = count.MeldTileCount[static_cast<size_t>(s)];
    const bool withoutTile = mode == EvalWithoutTile && k >= 1 && k <= 9;
    if (withoutTile)
        --c[static_cast<size_t>(k)];

    long score = 0;
    // At most five melds are taken. A kong evaluation still removes them but earns nothing for
    // them. Unseen 1, 2, 3 and 5 of a number suit score 1000 for the run and -19 for the 5, in all
    // 981.
    for (int pass = 0; pass < 5 && ExtractMeld(c, m, s == 0); ++pass)
        if (mode <= EvalPeng)
            score += 1000;
    score = s == 0 ? LeftoverHonours(c, m, seen[0], score)
                   : LeftoverNumbers(c, m, seen[static_cast<size_t>(s)], score);

    if (withoutTile)
        ++c[static_cast<size_t>(k)];
    return ToScore(score);
}

int SuitCode(int suitIndex)
{
    // Rank 1 is only a filler, since EvaluateSuit reads the rank in mode 1 alone.
    return BitValue(static_cast<std::uint8_t>(suitIndex)) * 16 + 1;
}

} // namespace jc
