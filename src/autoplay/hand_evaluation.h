#pragma once
// The computer player's measure of a hand: the own concealed tiles counted per
// kind, and one heuristic score per suit (melds taken out greedily, the tiles
// left over scored by isolation, visibility and support).
#include <array>
#include <cstdint>

#include "table/seat_state.h"

namespace jc {

// A table by suit index (0 honours, 1 bamboo, 2 characters, 3 dots) and rank
// (1..9; element 0 unused).
using KindTable = std::array<std::array<std::int16_t, 10>, 4>;

struct HandCount {
    KindTable SuitTileCount{};  // tiles still to be placed
    KindTable MeldTileCount{};  // tiles the evaluation placed in melds
};

// Evaluation modes.
enum EvaluationMode : std::int16_t {
    EvalPlain = 0,       // meld bonus 1000 per meld
    EvalWithoutTile = 1, // one copy of the given tile left out meanwhile
    EvalChi = 2,
    EvalPeng = 3,
    EvalKong = 4,        // no meld bonus
};

// Counts the concealed tiles of own, writing each slot's tile back as its low
// byte (the flag bits of a claimed tile go).
HandCount CountHandTiles(SeatState& own);

// The score of tile's suit in count, which it consumes: extracted melds move
// from SuitTileCount to MeldTileCount. seen holds the tiles of each kind
// already visible on the table. Only the suit of tile matters, and its rank in
// mode 1. A score outside 16 bits is a run-time error.
std::int16_t EvaluateSuit(HandCount& count, const KindTable& seen, int mode, int tile);

// The code that stands for a whole suit: suit bit x 16 + 1.
int SuitCode(int suitIndex);

} // namespace jc
