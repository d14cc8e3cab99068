#pragma once
// The watched hand's claims, shown or not: the claimed tiles leave the
// concealed run for the next meld's slots and the rest of the run closes up.
#include <cstdint>
#include <vector>

namespace jc {

// Called by the claim display for the watched seat after it has moved the
// counters (chi, peng and the kongs: FirstConcealed + 3; the one-tile kong:
// none) and before it advances MeldEnd.
void SideMeldChi(std::int16_t a, std::int16_t b);
void SideMeldPeng(std::int16_t t);
void SideMeldMingGang(std::int16_t t);
void SideMeldAnGang(std::int16_t t);
void SideMeldAddGang(std::int16_t t);

// The slots of the run first..first + n - 1 that give the codes: the first
// slot not yet taken that holds each code, wherever it stands; a code the
// run does not hold takes the last slot not yet taken, -1 when none is left.
std::vector<int> PickRunSlots(int first, int n, const std::vector<int>& codes);

} // namespace jc
