#pragma once
// The computer player's three decisions, each built from the hand count and
// the suit evaluation: the discard, a chi or peng of an offered discard, and
// an offered kong.
#include <cstdint>

#include "autoplay/hand_evaluation.h"
#include "table/seat_state.h"

namespace jc {

// The tile code to discard from own. The wild tile and the red dragon are
// never chosen while another tile is there; ties go to the lowest slot.
std::int16_t ChooseDiscardTile(SeatState& own, const KindTable& seen, std::int16_t wildTile);

struct ClaimAnswer {
    bool claim = false;
    // Chi: the hand slots of the two tiles that complete the run. Peng: the
    // claimed tile code in AiClaimTileA, AiClaimTileB 0.
    std::int16_t AiClaimTileA = 0;
    std::int16_t AiClaimTileB = 0;
};

enum AiClaimMode : std::int16_t { AiClaimChi = 1, AiClaimPeng = 2 };

// Whether to claim the offered discard tile: mode 1 a chi, any other a peng.
// A peng of a tile the hand holds fewer than two of is a run-time error.
ClaimAnswer AiWantsClaim(int mode, int tile, SeatState& own, const KindTable& seen);

// Whether to declare an offered kong.
bool AiAcceptsGang(SeatState& own, const KindTable& seen);

} // namespace jc
