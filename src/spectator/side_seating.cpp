#include "spectator/side_seating.h"

#include <array>

#include "connection/profile.h"
#include "platform/runtime_error.h"
#include "table/ceremonies.h"
#include "table/data.h"
#include "table/helpers.h"

namespace jc {

namespace {

// The screen position of seat bit s as the watched seat bit o sees it: the
// seat after o in the order 1, 2, 4, 8 sits on the right. -1 for o itself
// and for a bit that is no seat.
int positionAround(int s, int o)
{
    int p = -1;
    if (s == 2 * o || (s == 1 && o == 8))
        p = 3;
    if (o == 4 * s || s == 4 * o)
        p = 2;
    if (o == 2 * s || (s == 8 && o == 1))
        p = 1;
    return p;
}

} // namespace

void SideSeatPlayers()
{
    std::array<PlayerInfo, 4> players;
    for (size_t i = 0; i < players.size(); ++i)
        DecodePlayerProfile(players[i], Data.ProfileBlocks[i]);

    size_t watched = players.size();
    for (size_t i = 0; i < players.size() && watched == players.size(); ++i)
        if (players[i].UserId == Data.Player[0].UserId)
            watched = i;
    // A table without the watched player keeps the seats as they were; the
    // dealer, the wall and the captions still follow the hand information.
    if (watched < players.size()) {
        SeatState& own = Data.SeatRec[0];
        own.SeatBit = Data.ProfileBlocks[watched][6] & 15;
        own.Account = players[watched].Account;
        ShowZhiNan();
        Data.Player[0] = players[watched];
        for (size_t j = 0; j < players.size(); ++j) {
            auto& row = Data.ProfileBlocks[j];
            row[6] = static_cast<std::uint8_t>(row[6] & 15);
            const int p = positionAround(row[6], own.SeatBit);
            if (p < 0)
                continue;
            SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
            seat.SeatBit = row[6];
            seat.Account = players[j].Account;
            Data.Player[static_cast<size_t>(p)] = players[j];
        }
    }

    // The profiles name no voice kind: each seat gets its voice as at a
    // player's seating, or the table speaks in files that do not exist.
    AssignVoices();

    for (int p = 0; p < 4; ++p) {
        SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
        if (seat.SeatBit != Data.DealerBit)
            continue;
        seat.DealerFlag = true;
        const int w0 = Data.WallBreak[0], w1 = Data.WallBreak[1];
        // Dice sums outside 2..12 still give an image of the wall.
        const int front = (((((13 + p - w0) % 4) + 4) % 4 * 17 + w0 + w1) * 2 % 136 + 136) % 136;
        Data.WallFront = static_cast<std::int16_t>(front);
        Data.WallBack = static_cast<std::int16_t>((front + 134) % 136);
        break;
    }

    for (int p = 0; p < 4; ++p)
        ShowPlayerProfile(p);
}

} // namespace jc
