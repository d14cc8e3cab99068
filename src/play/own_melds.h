#pragma once
// The own seat's confirmed chi, peng and kongs laid out as melds from the hand
// slots the claim sender prepared, and the gap they leave in the hand closed.
// The claim display calls these and then moves the own counters.
#include <array>
#include <cstdint>

#include <QString>

namespace jc {

using ClaimTiles = std::array<std::int16_t, 3>;

// a < b: the two own concealed slots of the chi.
void ShowOwnChi(int a, int b, const ClaimTiles& tiles);
void ShowOwnPeng(const ClaimTiles& tiles);
// a: the first of the three equal concealed slots.
void ShowOwnMingGang(int a, const ClaimTiles& tiles);
// a: the first of the four equal concealed slots.
void ShowOwnAnGang(int a, const ClaimTiles& tiles);
// a: the concealed slot of the added tile.
void ShowOwnAddGang(int a);

// The gold-coin animation of an own kong, while the coin file is there.
void PlayCoinAnimation();
// pic/jinbi.gif in the program's folder.
QString CoinAnimationFile();

// The first slot g of the own concealed tiles with g and g + 1 both holding
// tile (low byte); 0 when there is no such pair.
int FindOwnPair(std::int16_t tile);

} // namespace jc
