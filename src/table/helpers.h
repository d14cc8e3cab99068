#pragma once
// Small helpers shared by the table, the connection and the play modules.
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace jc {

class ListBox;

// Halvings of b until it is 1 or less: seat and suit bits to an index 0..3.
std::uint8_t BitIndex(std::uint8_t b);
// Screen position of a seat bit as the own (or watched) seat sees it:
// 0 own at the bottom, 1 left, 2 top, 3 right.
int ScreenPosition(std::uint8_t seatBit);
// 2 to the power n; n of 8 or more is a run-time error.
std::uint8_t BitValue(std::uint8_t n);
// The slot within a three-tile meld that holds the claimed tile, from the
// giver's position relative to the claimer.
std::optional<int> ClaimedTileSlot(int rel);
// Records which seats accepted the pao count.
void SetPaoFlags(int mask);
// Shows what has been drawn, then blocks for s seconds.
void SleepSeconds(float s);
// Returns once more than s seconds have passed, letting events run.
void WaitSeconds(float s);
// Adds text to box as lines of at most about width display columns.
void AddWrappedText(ListBox& box, const QString& text, int width);
bool IsSingleByteChar(const QString& ch);
// Blanks in front of text up to width, so that the text ends at that column.
QString PadLeft(const QString& text, int width);
bool FileExists(const QString& path);
// Sorts and redraws count concealed tiles of screen position pos.
void SortHand(std::uint8_t pos, int count);
bool IsOwnHandImage(int img);
int FindOwnHandSlot(int img);
// Sorts codes[0..n-1] in tile order.
void SortTileCodes(std::vector<std::int16_t>& codes, std::uint8_t n);
// Tile order: larger suit bit first, then smaller rank.
bool TileComesBefore(int a, int b);

} // namespace jc
