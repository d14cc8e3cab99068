#include <gtest/gtest.h>

#include <algorithm>

#include "spectator/side_seating.h"
#include "spectator/spectator_fixture.h"

namespace jc {
namespace {

using test::ProfileFields;
using test::ProfileFrame;

class SideSeating : public test::SpectatorTable {
protected:
    // Row r of the buffer holds a profile of seat bit bits[r]; the watched
    // player's in row watchedRow (-1: none).
    void Buffer(std::array<int, 4> bits, int watchedRow)
    {
        for (int r = 0; r < 4; ++r) {
            ProfileFields p;
            p.nickname = QStringLiteral("n%1").arg(r);
            p.account = QStringLiteral("a%1").arg(r);
            p.face = QStringLiteral("w3");
            p.userId = r == watchedRow ? static_cast<std::uint64_t>(test::kWatchedId) : 50 + static_cast<std::uint64_t>(r);
            Data.ProfileBlocks[static_cast<size_t>(r)] = ProfileFrame(bits[static_cast<size_t>(r)], p);
        }
    }
};

// The watched player at the bottom whatever its row; the seat after it in the
// order 1, 2, 4, 8 on the right.
TEST_P(SideSeating, PositionsFollowTheWatchedSeatBit)
{
    struct Case {
        std::array<int, 4> bits;
        int watchedRow;
        std::array<int, 4> byPosition;  // seat bits at positions 0..3
    };
    for (Case c : {Case{{1, 2, 4, 8}, 3, {8, 4, 2, 1}}, Case{{8, 4, 2, 1}, 0, {8, 4, 2, 1}},
                   Case{{2, 1, 8, 4}, 1, {1, 8, 4, 2}}, Case{{4, 8, 1, 2}, 2, {1, 8, 4, 2}}}) {
        SetUp();
        Data.DealerBit = static_cast<std::uint8_t>(c.byPosition[1]);
        Data.WallBreak = {7, 5};
        Buffer(c.bits, c.watchedRow);
        SideSeatPlayers();
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(Data.SeatRec[static_cast<size_t>(p)].SeatBit, c.byPosition[static_cast<size_t>(p)]) << p;
        EXPECT_EQ(Data.Player[0].Nickname, QStringLiteral("n%1").arg(c.watchedRow));
        EXPECT_EQ(Data.SeatRec[0].Account, QStringLiteral("a%1").arg(c.watchedRow));
        // Dealer on the left, sums 7 and 5: ((13 + 1 - 7) mod 4 x 17 + 12) x 2.
        EXPECT_TRUE(Data.SeatRec[1].DealerFlag);
        EXPECT_EQ(Data.WallFront, 126);
        EXPECT_EQ(Data.WallBack, 124);
        EXPECT_EQ(MainForm().Nid(0).Caption(), QStringLiteral("[] n%1").arg(c.watchedRow));
        EXPECT_EQ(MainForm().Tou(0).PictureId(), PortraitPics[12].toInt());
    }
}

TEST_P(SideSeating, ATableWithoutTheWatchedPlayerOrDealerKeepsWhatItHad)
{
    const int bits[4] = {2, 1, 8, 4};
    for (int p = 0; p < 4; ++p)
        Data.SeatRec[static_cast<size_t>(p)].SeatBit = static_cast<std::uint8_t>(bits[p]);
    Data.WallFront = 40;
    Data.DealerBit = 4;
    Data.WallBreak = {12, 12};
    Buffer({1, 2, 4, 8}, -1);
    SideSeatPlayers();
    EXPECT_EQ(Data.SeatRec[0].SeatBit, 2);
    EXPECT_TRUE(Data.SeatRec[3].DealerFlag) << "the dealer of the seats as they stand";
    EXPECT_EQ(Data.WallFront, ((((13 + 3 - 12) % 4) * 17 + 24) * 2) % 136);

    Data.WallFront = 40;
    Data.DealerBit = 0;  // no hand information yet
    SideSeatPlayers();
    EXPECT_EQ(Data.WallFront, 40);
}

TEST_P(SideSeating, TheLaterOfTwoProfilesOfOneSeatBitWins)
{
    Buffer({4, 2, 2, 8}, 0);
    SideSeatPlayers();
    EXPECT_EQ(Data.SeatRec[1].Account, QStringLiteral("a2"));
}

// The profiles carry no voice kind: the seating gives every seat its voice,
// Mandarin with a code and a kind by sex, as a player's seating does.
TEST_P(SideSeating, EverySeatGetsItsVoiceBySex)
{
    Buffer({1, 2, 4, 8}, 2);
    for (int r = 0; r < 4; ++r) {
        auto& row = Data.ProfileBlocks[static_cast<size_t>(r)];
        row[64] = static_cast<std::uint8_t>(r % 2);  // rows 1 and 3 men
        row[210] = '2';
        row[211] = '7';
    }
    SideSeatPlayers();
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        const PlayerInfo& pl = Data.Player[static_cast<size_t>(p)];
        EXPECT_EQ(pl.VoiceSet, QStringLiteral("00"));
        EXPECT_EQ(pl.VoiceKind, pl.Sex != 0 ? 3 : 2);
        const QStringList codes = pl.Sex != 0 ? QStringList{"10", "30"} : QStringList{"10", "20", "30"};
        EXPECT_TRUE(codes.contains(pl.VoiceSub)) << pl.VoiceSub.toStdString();
        EXPECT_EQ(Data.VoiceSubCopy[static_cast<size_t>(p)], pl.VoiceSub);
    }
    EXPECT_EQ(std::count(Data.MaleVoiceUsed.begin(), Data.MaleVoiceUsed.end(), -1), 2);
    EXPECT_EQ(std::count(Data.FemaleVoiceUsed.begin(), Data.FemaleVoiceUsed.end(), -1), 2);
}

JC_SPECTATOR_SCALES(SideSeating);

} // namespace
} // namespace jc
