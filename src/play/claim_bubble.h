#pragma once
// The announcement of another seat's claim: the speech bubble beside the
// seat with the claim's word picture, the effect sound, the player's voice,
// and the bubble timer that hides it two seconds later.
#include <QString>
#include <cstdint>

namespace jc {

// pos: the claimer's screen position, 1..3.
void AnnounceClaim(int pos, std::int16_t kind);

// Places and shows the bubble of position pos (1..3) with Words over it.
void PlaceClaimBubble(int pos);

// The WordPics entry of a claim kind; -1 for a kind without a word picture.
int ClaimWordIndex(std::int16_t kind);
// The voice number of a claim kind ("01" chi ... "09" win); empty for a kind
// without one.
QString ClaimVoiceNumber(std::int16_t kind);

} // namespace jc
