#pragma once
// Seating the watched table from the four buffered profile frames.

namespace jc {

// Decodes Data.ProfileBlocks, puts the watched player (Player(0).UserId) at
// position 0 and the others by their seat bits, marks the dealer, sets the
// wall cursors from the hand's dice, and shows the compass, portraits and
// captions. A table without the watched player keeps its seats as they were.
void SideSeatPlayers();

} // namespace jc
