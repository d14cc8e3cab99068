// The computer player's suit evaluation and decisions on hands laid out in a
// seat record, nothing seen on the table unless a case says so.
#include <gtest/gtest.h>

#include <initializer_list>

#include "autoplay/decisions.h"
#include "autoplay/hand_evaluation.h"
#include "platform/runtime_error.h"

namespace jc {
namespace {

// The high four bits of a tile code hold one suit bit and the low four the rank, so B | 5 is 0x25.
constexpr int B = 0x20;     // bamboo
constexpr int C = 0x40;     // characters
constexpr int D = 0x80;     // dots
// Honours share suit bit 1 and differ by rank.
constexpr int East = 0x11, South = 0x12, Red = 0x15;

// Tiles go in from slot 4, where ResetRound starts the concealed part, so at most 14 fit into the
// 18 slots. Img is set to the slot number.
SeatState Hand(std::initializer_list<int> tiles)
{
    SeatState s;
    s.FirstConcealed = 4;
    int i = 4;
    for (int t : tiles) {
        s.Hand[static_cast<size_t>(i)] = {SlotConcealed, static_cast<std::int16_t>(t), static_cast<std::int16_t>(i)};
        ++i;
    }
    s.ConcealedCount = static_cast<std::int16_t>(tiles.size());
    return s;
}

// The first tile names the suit to be scored, so the list must not be empty.
int Score(std::initializer_list<int> tiles, int mode = EvalPlain, const KindTable& seen = {})
{
    SeatState s = Hand(tiles);
    HandCount count = CountHandTiles(s);
    return EvaluateSuit(count, seen, mode, *tiles.begin());
}

struct SuitCase {
    const char* name;
    std::initializer_list<int> tiles;
    int mode;
    int expected;
};

// The plain and kong cases check each other: a run with a lone 9 scores 1000 - 45 = 955, and
// without the meld bonus the same tiles score -45. Suits other than honours score alike, as the
// repeated 3 and 4 show.
TEST(EvaluateSuit, ScoresOfOneSuit)
{
    const SuitCase cases[] = {
        {"run 1-2-3", {B | 1, B | 2, B | 3}, EvalPlain, 1000},
        {"two runs sharing a 4", {B | 2, B | 3, B | 4, B | 4, B | 5, B | 6}, EvalPlain, 2000},
        {"pung of 2", {B | 2, B | 2, B | 2}, EvalPlain, 1000},
        {"run and a lone 9", {B | 1, B | 2, B | 3, B | 9}, EvalPlain, 955},
        {"single 5", {B | 5}, EvalPlain, -23},
        {"pair of 5", {B | 5, B | 5}, EvalPlain, 28},
        {"3 and 4", {B | 3, B | 4}, EvalPlain, -59},
        {"single east", {East}, EvalPlain, -100},
        {"pair of east", {East, East}, EvalPlain, -30},
        {"kong mode has no meld bonus", {B | 1, B | 2, B | 3}, EvalKong, 0},
        {"kong mode, run and a lone 9", {B | 1, B | 2, B | 3, B | 9}, EvalKong, -45},
        {"four east in kong mode", {East, East, East, East}, EvalKong, 50},
        {"the same in characters", {C | 3, C | 4}, EvalPlain, -59},
    };
    for (const SuitCase& c : cases)
        EXPECT_EQ(Score(c.tiles, c.mode), c.expected) << c.name;
}

// The seen table is indexed by suit index and rank. Each seen copy costs 2 points here: three
// fives take -23 to -29, and two easts take -100 to -104.
TEST(EvaluateSuit, SeenTilesLowerALeftover)
{
    KindTable seen{};
    seen[1][5] = 3;
    EXPECT_EQ(Score({B | 5}, EvalPlain, seen), -29);
    seen[0][1] = 2;
    EXPECT_EQ(Score({East}, EvalPlain, seen), -104);
}

TEST(EvaluateSuit, ModeOneLeavesTheTileOutAndPutsItBack)
{
    SeatState s = Hand({B | 1, B | 2, B | 3, B | 9});
    HandCount count = CountHandTiles(s);
    // Without the 9 the run is all that is left.
    EXPECT_EQ(EvaluateSuit(count, {}, EvalWithoutTile, B | 9), 1000);
    // The count is passed by reference and altered during the evaluation; it must come back whole
    // so that the same count can serve for the next candidate tile.
    EXPECT_EQ(count.SuitTileCount[1][9], 1);
}

// A plain evaluation uses up the count it is given. To score the same hand afresh, count its tiles
// again first.
TEST(EvaluateSuit, ASecondEvaluationSeesTheMeldsTakenOut)
{
    SeatState s = Hand({B | 1, B | 2, B | 3});
    HandCount count = CountHandTiles(s);
    EXPECT_EQ(EvaluateSuit(count, {}, EvalPlain, B | 1), 1000);
    EXPECT_EQ(count.MeldTileCount[1][2], 1);
    // Nothing is left to extract; the melded tiles only support.
    EXPECT_EQ(EvaluateSuit(count, {}, EvalPlain, B | 1), 0);
}

// Counting also rewrites the seat record: the slot that held 0x2025 holds 0x25 afterwards, so
// flags needed later must be read before the call.
TEST(CountHandTiles, MasksFlagBitsInTheHand)
{
    SeatState s = Hand({(B | 5) | 0x2000, D | 9});
    HandCount count = CountHandTiles(s);
    EXPECT_EQ(s.Hand[4].Tile, B | 5);
    EXPECT_EQ(count.SuitTileCount[1][5], 1);
    EXPECT_EQ(count.SuitTileCount[3][9], 1);
}

// A wild of -1 matches no tile. A lone east is worth -100 and goes first; once east is the wild
// tile, the choice moves to the 9 of dots. Wild tiles and red dragons are passed over unless
// nothing else is held, and then the last tile is returned.
TEST(ChooseDiscardTile, PicksTheTileWhoseLossCostsLeast)
{
    struct Case {
        const char* name;
        std::initializer_list<int> tiles;
        int wild;
        int expected;
    } cases[] = {
        {"the lone east", {B | 1, B | 2, B | 3, East, D | 9}, -1, East},
        {"south beside a pair of east", {East, East, South}, -1, South},
        {"the lower of two alike", {D | 9, D | 9, B | 1, B | 2, B | 3}, -1, D | 9},
        {"never the wild tile", {B | 1, B | 2, B | 3, East, D | 9}, East, D | 9},
        {"never the red dragon", {Red, B | 2, B | 3, B | 4}, -1, B | 4},
        {"only wild tiles and red dragons: the last one", {Red, C | 7, Red, C | 7}, C | 7, C | 7},
    };
    for (const Case& c : cases) {
        SeatState s = Hand(c.tiles);
        EXPECT_EQ(ChooseDiscardTile(s, {}, static_cast<std::int16_t>(c.wild)), c.expected) << c.name;
    }
}

TEST(ChooseDiscardTile, AFourteenTileHandKeepsItsWildTile)
{
    const int wild = C | 5;
    SeatState s = Hand({C | 5, B | 1, B | 9, D | 1, D | 9, East, South, 0x13, 0x14, 0x16, 0x17, C | 1, C | 9, D | 5});
    // Thirteen discards from fourteen tiles leave just one, which must be the wild tile.
    for (int round = 0; round < 13; ++round) {
        const std::int16_t t = ChooseDiscardTile(s, {}, wild);
        // A fatal check, because the rounds that follow would work on a hand that has already lost
        // its wild tile.
        ASSERT_NE(t, wild);
        // Take the tile out and go on with the smaller hand.
        for (int i = s.FirstConcealed; i < s.FirstConcealed + s.ConcealedCount; ++i)
            if (s.Hand[static_cast<size_t>(i)].Tile == t) {
                // Closes the gap by moving later tiles down one slot. The loop stops one short of
                // the end because it reads the slot after j.
                for (int j = i; j < s.FirstConcealed + s.ConcealedCount - 1; ++j)
                    s.Hand[static_cast<size_t>(j)] = s.Hand[static_cast<size_t>(j + 1)];
                // Only one copy leaves the hand, even if the tile is held twice.
                break;
            }
        --s.ConcealedCount;
    }
    // The wild tile was dealt first and nothing before it was removed, so it is still in slot 4.
    EXPECT_EQ(s.Hand[4].Tile, wild);
}

// The two answer fields change meaning with the claim: for a chi they are the hand slots of the
// two tiles to use, for a peng the first is the tile code and the second is 0. A possible claim is
// still refused when the hand scores better without it.
TEST(AiWantsClaim, ChiAndPengDecisions)
{
    {
        SeatState s = Hand({B | 3, B | 4});
        ClaimAnswer a = AiWantsClaim(AiClaimChi, B | 5, s, {});
        EXPECT_TRUE(a.claim);
        EXPECT_EQ(a.AiClaimTileA, 4);  // the slot of the 3
        EXPECT_EQ(a.AiClaimTileB, 5);  // the slot of the 4
    }
    {
        SeatState s = Hand({B | 1, B | 2, B | 3, B | 4});
        EXPECT_FALSE(AiWantsClaim(AiClaimChi, B | 5, s, {}).claim);  // 955 against 966
    }
    {
        SeatState s = Hand({B | 5, B | 5, East});
        ClaimAnswer a = AiWantsClaim(AiClaimPeng, B | 5, s, {});
        EXPECT_TRUE(a.claim);
        EXPECT_EQ(a.AiClaimTileA, B | 5);
        EXPECT_EQ(a.AiClaimTileB, 0);
    }
    {
        SeatState s = Hand({B | 4, B | 5, B | 5, B | 6});
        EXPECT_FALSE(AiWantsClaim(AiClaimPeng, B | 5, s, {}).claim);  // 924 against 990
    }
    {
        SeatState s = Hand({D | 7, D | 8});
        EXPECT_FALSE(AiWantsClaim(AiClaimChi, B | 9, s, {}).claim);  // no run in the suit
    }
}

// A peng needs two copies in the hand. With only one the call throws instead of declining, so it
// must be asked only about a peng the hand can make.
TEST(AiWantsClaim, APengOfATileHeldOnceIsARunTimeError)
{
    SeatState s = Hand({B | 5, B | 6});
    EXPECT_THROW(AiWantsClaim(AiClaimPeng, B | 5, s, {}), RuntimeError);
}

TEST(AiAcceptsGang, AcceptsWhenTheHandScoresAboveMinusOneHundred)
{
    SeatState good = Hand({B | 1, B | 2, B | 3, East, East, East, East});
    EXPECT_TRUE(AiAcceptsGang(good, {}));
    // Each lone honour scores -100, so three of them fall well below the limit.
    SeatState poor = Hand({East, South, 0x13});
    EXPECT_FALSE(AiAcceptsGang(poor, {}));  // three lone honours, -300
}

} // namespace
} // namespace jc
