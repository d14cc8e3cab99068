#pragma once
// The settlement breakdown and the final scores of a hand.

namespace jc {

// Fills the settlement board's breakdown lists from the result tables.
void ShowRoundResult();
// Applies the hand's amounts, writes the history row and starts the continue
// countdown.
void ShowFinalScores();

} // namespace jc
