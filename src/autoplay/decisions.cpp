/*
 * Turns suit scores into the computer player's choices by counting the hand and weighing what
 * EvaluateSuit returns. A discard is judged by the sum over four suits, a chi or peng by the
 * claimed suit alone, and a kong by the whole hand without meld bonuses. EvaluateSuit uses up the
 * count it is given, so a trial starts from a new CountHandTiles call, which also rewrites the
 * tiles stored in the seat.
 */
#include "autoplay/decisions.h"

#include "platform/runtime_error.h"
#include "table/helpers.h"

namespace jc {

namespace {

constexpr int Worst = -20000;
constexpr std::int16_t RedDragon = 0x15;

// The first concealed slot holding code, or code itself when none does.
std::int16_t SlotOf(const SeatState& own, std::int16_t code)
{
    for (int i = own.FirstConcealed; i < own.FirstConcealed + own.ConcealedCount; ++i)
        if (own.Hand[static_cast<size_t>(i)].Tile == code)
            return static_cast<std::int16_t>(i);
    return code;
}

std::int16_t& Count(HandCount& count, int s, int r)
{
    return count.SuitTileCount[static_cast<size_t>(s)][static_cast<size_t>(r)];
}

} // namespace

std::int16_t ChooseDiscardTile(SeatState& own, const KindTable& seen, std::int16_t wildTile)
{
    // Counting masks the flag bits, so the wild tile is recognised in every slot.
    CountHandTiles(own);
    const int first = own.FirstConcealed;
    const int last = first + own.ConcealedCount - 1;
    CheckIndex(last, 0, static_cast<long long>(own.Hand.size()) - 1, "last concealed slot");
    long best = Worst;
    // The last slot remains the answer when the loop skips every tile, as in a hand of nothing but
    // wild tiles.
    int chosen = last;
    for (int i = first; i <= last; ++i) {
        const std::int16_t t = own.Hand[static_cast<size_t>(i)].Tile;
        if (t == wildTile || t == RedDragon)
            continue;
        const int own_suit = BitIndex(static_cast<std::uint8_t>(t >> 4));
        long total = 0;
        for (int s = 0; s < 4; ++s) {
            HandCount count = CountHandTiles(own);
            // Only the suit of t is scored with a tile missing; the other three are scored whole,
            // so totals of different candidates can be compared.
            total += s == own_suit ? EvaluateSuit(count, seen, EvalWithoutTile, t)
                                   : EvaluateSuit(count, seen, EvalPlain, SuitCode(s));
        }
        if (total > best) {
            best = total;
            chosen = i;
        }
    }
    return own.Hand[static_cast<size_t>(chosen)].Tile;
}

ClaimAnswer AiWantsClaim(int mode, int tile, SeatState& own, const KindTable& seen)
{
    ClaimAnswer answer;
    tile &= 0xFF;
    const int s = BitIndex(static_cast<std::uint8_t>(tile >> 4));
    const int r = tile & 0x0F;
    CheckIndex(s, 0, 3, "claimed tile suit");
    CheckIndex(r, 1, 9, "claimed tile rank");
    long best = Worst;

    if (mode == AiClaimChi) {
        // Rank 3 can be completed by 1-2, 2-4 or 4-5, rank 1 only by 2-3. The applies flags keep
        // ranks outside 1..9 from being used as indexes.
        const int patterns[3][2] = {{r - 2, r - 1}, {r - 1, r + 1}, {r + 1, r + 2}};
        const bool applies[3] = {r > 2, r > 1 && r < 9, r < 8};
        for (int p = 0; p < 3; ++p) {
            if (!applies[p])
                continue;
            HandCount count = CountHandTiles(own);
            const int lo = patterns[p][0], hi = patterns[p][1];
            if (Count(count, s, lo) < 1 || Count(count, s, hi) < 1)
                continue;
            --Count(count, s, lo);
            --Count(count, s, hi);
            // The two tiles have left the count, so EvaluateSuit cannot see the claimed run; the
            // added 1000 equals its bonus for one meld.
            const long v = EvaluateSuit(count, seen, EvalChi, tile) + 1000;
            if (v > best) {
                best = v;
                answer.AiClaimTileA = static_cast<std::int16_t>((tile & 0xF0) | lo);
                answer.AiClaimTileB = static_cast<std::int16_t>((tile & 0xF0) | hi);
            }
        }
        answer.AiClaimTileA = SlotOf(own, answer.AiClaimTileA);
        answer.AiClaimTileB = SlotOf(own, answer.AiClaimTileB);
    } else {
        HandCount count = CountHandTiles(own);
        Count(count, s, r) = static_cast<std::int16_t>(Count(count, s, r) - 2);
        if (Count(count, s, r) < 0)
            throw RuntimeError("peng of a tile the hand does not hold twice");
        answer.AiClaimTileA = static_cast<std::int16_t>(tile);
        best = EvaluateSuit(count, seen, EvalPeng, tile) + 1000;
    }

    HandCount count = CountHandTiles(own);
    const long base = EvaluateSuit(count, seen, EvalPlain, tile);
    // With a base of 40 the claim needs a best above 190. If no chi pattern fits, best is still
    // -20000 and ordinary scores give a refusal.
    answer.claim = best - base > 150;
    return answer;
}

bool AiAcceptsGang(SeatState& own, const KindTable& seen)
{
    long total = 0;
    for (int s = 0; s < 4; ++s) {
        HandCount count = CountHandTiles(own);
        total += EvaluateSuit(count, seen, EvalKong, SuitCode(s));
    }
    // One unseen lone honour and nothing else left over scores exactly -100 and refuses the kong;
    // an unseen pair scores -30 and accepts it.
    return total > -100;
}

} // namespace jc
