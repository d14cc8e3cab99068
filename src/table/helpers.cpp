/*
 * Gathers the small calculations and checks that the table code shares: seat bits to positions,
 * tile order, hand sorting, waits and text wrapping. A tile code carries its suit bit in the high
 * four bits and its rank in the low four, and both sorts order codes through TileComesBefore. Hand
 * functions work on the concealed run in Data.SeatRec, where a slot's tile code and its image are
 * separate, so sorting moves codes and then redraws the images.
 */
#include "table/helpers.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "connection/lobby.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/controls.h"
#include "platform/runtime_error.h"
#include "table/data.h"
#include "table/tile_pictures.h"

namespace jc {

// Both 0 and 1 give 0; 8 is halved three times and gives 3.
std::uint8_t BitIndex(std::uint8_t b)
{
    std::uint8_t n = 0;
    while (b > 1) {
        b /= 2;
        ++n;
    }
    return n;
}

int ScreenPosition(std::uint8_t seatBit)
{
    // Adding 4 keeps the difference from going negative for indices 0 to 3. With own bit 2 and
    // seat bit 4 it is (1 + 4 - 2) & 3 = 3, the right.
    return (BitIndex(Data.SeatRec[0].SeatBit) + 4 - BitIndex(seatBit)) & 3;
}

std::uint8_t BitValue(std::uint8_t n)
{
    // 2 to the power 8 would no longer fit the 8-bit result.
    if (n >= 8)
        throw RuntimeError("BitValue overflow");
    std::uint8_t v = 1;
    for (std::uint8_t i = 0; i < n; ++i)
        v = static_cast<std::uint8_t>(v * 2);
    return v;
}

std::optional<int> ClaimedTileSlot(int rel)
{
    switch (rel) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 0;
    default: return std::nullopt;
    }
}

void SetPaoFlags(int mask)
{
    if (mask == 0) {
        Data.PaoSeat[0].Accepted = 0;
        return;
    }
    // Takes the bits off from the highest down: 13 sets entry 4, then 3, and the remaining 1 sets
    // entry 1. Flags are only raised here; buildWalls clears them for a new hand.
    int m = mask;
    if (m >= 8) {
        Data.PaoSeat[4].Accepted = 1;
        m -= 8;
    }
    if (m >= 4) {
        Data.PaoSeat[3].Accepted = 1;
        m -= 4;
    }
    if (m >= 2) {
        Data.PaoSeat[2].Accepted = 1;
        m -= 2;
    }
    if (m == 1)
        Data.PaoSeat[1].Accepted = 1;
}

// Whole milliseconds, as the system sleep takes them.
void SleepSeconds(float s) { SleepFor(static_cast<double>(std::lround(s * 1000.0f)) / 1000.0); }

void WaitSeconds(float s) { WaitFor(static_cast<double>(s)); }

bool IsSingleByteChar(const QString& ch) { return !ch.isEmpty() && IsSingleByte(ch.at(0)); }

void AddWrappedText(ListBox& box, const QString& text, int width)
{
    // Text ends at the first null character, if there is one.
    qsizetype n = text.indexOf(QChar(0));
    if (n < 0)
        n = text.size();
    if (n == 0)
        return;
    int col = 0;
    qsizetype start = 1;  // character positions count from 1
    for (qsizetype i = 1; i <= n; ++i) {
        if (i == n || col >= width) {
            // The first line keeps the character at which the width was reached; later lines start
            // with a blank and leave that character to the next line. With width 4, "abcdefgh"
            // becomes "abcde" and " fgh".
            if (start < 2) {
                box.AddItem(text.mid(start - 1, i - start + 1));
                start = i + 1;
            } else {
                const qsizetype end = (i == n) ? n : i - 1;
                box.AddItem(QLatin1Char(' ') + text.mid(start - 1, end - start + 1));
                start = i;
            }
            col = 0;
        }
        col += IsSingleByte(text.at(i - 1)) ? 1 : 2;
    }
}

QString PadLeft(const QString& text, int width)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

bool FileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool TileComesBefore(int a, int b)
{
    // The suit decides before the rank, so 0x21 comes before 0x15. Equal codes give false in
    // either order.
    const int suitA = (a >> 4) & 15, suitB = (b >> 4) & 15;
    if (suitA != suitB)
        return suitA > suitB;
    return (a & 15) < (b & 15);
}

void SortHand(std::uint8_t pos, int count)
{
    CheckIndex(pos, 0, 3, "sort position");
    SeatState& seat = Data.SeatRec[pos];
    const int s0 = seat.FirstConcealed;
    const int s1 = s0 + count - 1;
    if (count <= 0)
        return;
    CheckIndex(s0, 0, 17, "hand slot");
    CheckIndex(s1, 0, 17, "hand slot");
    // The codes before sorting, kept to tell below which slots changed.
    std::vector<std::int16_t> before;
    for (int s = s0; s <= s1; ++s)
        before.push_back(seat.Hand[s].Tile);
    for (int i = s0; i < s1; ++i)
        for (int j = i + 1; j <= s1; ++j)
            if (TileComesBefore(seat.Hand[j].Tile, seat.Hand[i].Tile))
                std::swap(seat.Hand[i].Tile, seat.Hand[j].Tile);
    for (int s = s0; s <= s1; ++s) {
        const int tile = seat.Hand[s].Tile;
        // Once the deal is over, own tiles whose code did not change keep their present picture;
        // other positions are redrawn in full.
        if (pos == 0 && Data.DealDone && tile == before[static_cast<size_t>(s - s0)])
            continue;
        // Positions 1 to 3 start at pictures 36, 72 and 108, and the own standing tiles at 144.
        int pic = pos * 36 + TileIndex(tile);
        if (pos == 0)
            pic += 144;
        SetTilePicture(seat.Hand[s].Img, pic);
    }
}

bool IsOwnHandImage(int img) { return FindOwnHandSlot(img) >= 0; }

int FindOwnHandSlot(int img)
{
    const SeatState& seat = Data.SeatRec[0];
    // The run is clamped to slots 0 to 17. First slot 3 with 11 tiles searches 3 to 13; an empty
    // run gives -1.
    const int first = std::max<int>(0, seat.FirstConcealed);
    const int last = std::min<int>(17, seat.FirstConcealed + seat.ConcealedCount - 1);
    for (int s = first; s <= last; ++s)
        if (seat.Hand[s].Img == img)
            return s;
    return -1;
}

void SortTileCodes(std::vector<std::int16_t>& codes, std::uint8_t n)
{
    WithErrorExit([&] {
        // n may equal the size, since it is a count; codes from n on keep their places.
        CheckIndex(n, 0, static_cast<long long>(codes.size()), "tile codes");
        for (int i = 0; i + 1 < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (TileComesBefore(codes[j], codes[i]))
                    std::swap(codes[i], codes[j]);
    });
}

} // namespace jc
