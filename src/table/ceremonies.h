#pragma once
// The table ceremonies: the seat-wind draw, the compass, the building of the
// walls at a deal and the throw of the dice. They block the user-interface
// thread while they run.
#include <array>
#include <cstdint>

namespace jc {

// Watches a wait that lets events run: the lobby may make the client leave
// the table meanwhile (LeaveTable ends the hand), and then the ceremony and
// its handler stop where they are.
class LeaveWatch {
public:
    LeaveWatch();
    bool TableLeft() const;

private:
    bool inHand_;
};

// Four face-down tiles in the middle; one turns up as the own wind
// (w = bit index of the own seat bit, 0..3).
void ShowSeatWindDraw(int w);
// The compass for the own seat; never fails.
void ShowZhiNan();
// Builds the four walls stack by stack, tells the lobby a hand was dealt and
// clears the per-hand kong, pao and draw state. Stops when the table is left
// while it waits.
void BuildWallsAtDeal();
// Tumbles and shows the two throws of dice(0..1) and dice(2..3); entries of
// 0 become 1. Hides the dice and stops when the table is left meanwhile.
void ThrowDice(std::array<std::int16_t, 4>& dice);

// The table's random generator: seeded from the time of day, as the
// ceremonies and the voice choice do before they draw.
void SeedRandomFromClock();
// A uniform number in [0, 1).
double RandomUnit();
// Replaces the time-of-day seed by a fixed one (tests); a negative seed
// restores the time of day.
void SetRandomSeedForTest(long long seed);

} // namespace jc
