#include "spectator/side_seating.h"

#include <array>

#include "connection/profile.h"
#include "platform/runtime_error.h"
#include "table/ceremonies.h"
#include "table/data.h"
#include "table/helpers.h"

namespace jc {

namespace {

struct BufferedPlayer {
    PlayerInfo info;
    std::uint8_t seatBit = 0;
};

// A remainder that is never negative, whatever the server's dice sums.
int modulo(int a, int m) { return ((a % m) + m) % m; }

} // namespace

void SideSeatPlayers()
{
    std::array<BufferedPlayer, 4> players;
    for (size_t i = 0; i < players.size(); ++i) {
        DecodePlayerProfile(players[i].info, Data.ProfileBlocks[i]);
        players[i].seatBit = Data.ProfileBlocks[i][6] & 15;
    }

    size_t watched = players.size();
    for (size_t i = 0; i < players.size() && watched == players.size(); ++i)
        if (players[i].info.UserId == Data.Player[0].UserId)
            watched = i;
    // A table without the watched player is not the table that was asked for.
    if (watched == players.size())
        throw RuntimeError("watched player not at the table");

    const BufferedPlayer& own = players[watched];
    Data.SeatRec[0].Account = own.info.Account;
    Data.Player[0] = own.info;
    Data.SeatRec[0].SeatBit = own.seatBit;
    std::array<bool, 4> seated{true, false, false, false};
    for (size_t i = 0; i < players.size(); ++i) {
        const int p = ScreenPosition(players[i].seatBit);
        // Position 0 belongs to the watched player alone.
        if (i == watched || p == 0)
            continue;
        SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
        seat.Account = players[i].info.Account;
        seat.SeatBit = players[i].seatBit;
        Data.Player[static_cast<size_t>(p)] = players[i].info;
        seated[static_cast<size_t>(p)] = true;
    }

    for (SeatState& seat : Data.SeatRec)
        if (seat.SeatBit == Data.DealerBit)
            seat.DealerFlag = true;
    const int d = ScreenPosition(Data.DealerBit);
    const int s0 = Data.WallBreak[0], s1 = Data.WallBreak[1];
    Data.WallFront = static_cast<std::int16_t>(modulo((modulo(d + 13 - s0, 4) * 17 + s0 + s1) * 2, 136));
    Data.WallBack = static_cast<std::int16_t>((Data.WallFront + 134) % 136);

    ShowZhiNan();
    for (int p = 0; p < 4; ++p)
        if (seated[static_cast<size_t>(p)])
            ShowPlayerProfile(p);
}

} // namespace jc
