#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game_server/scenario.h"

#include "spectator/spectator_fixture.h"
#include "table/data.h"
#include "table/reset.h"

namespace jc {
namespace {

using test::Deliver;
using test::SnapshotFrame;

// The watched seat bit is 4; the hand information puts the wall start at 24
// (dealer at position 0, dice sums 5 and 7) and the back cursor at 22.
class Snapshot : public test::SpectatorTable {
protected:
    void SetUp() override
    {
        SpectatorTable::SetUp();
        SeatTable();
    }
    void Snap(int pos, std::vector<int> concealed, std::vector<int> open = {}, int discards = 0, int drawn = 60,
              int backPos = 135)
    {
        Deliver(SnapshotFrame(Bit(pos), discards, drawn, backPos, std::move(concealed), std::move(open)));
    }
    const SeatState& Seat(int p) const { return Data.SeatRec[static_cast<size_t>(p)]; }
};

TEST_P(Snapshot, EachSeatLandsAtItsPositionAndTheWatchedHandLiesFaceDown)
{
    ASSERT_EQ(Data.WallFront, 24);
    ASSERT_EQ(Data.WallBack, 22);
    Data.Player[0].HandVisible = 1;
    Deliver(SnapshotFrame(1, 0, 60, 135, {0x11}, {}));
    Deliver(SnapshotFrame(8, 0, 60, 135, {0x11, 0x12}, {}));
    Deliver(SnapshotFrame(4, 0, 60, 135, {0x45, 0x46, 0x47}, {}));
    EXPECT_EQ(Seat(2).ConcealedCount, 1);
    EXPECT_EQ(Seat(3).ConcealedCount, 2);
    EXPECT_EQ(Seat(0).ConcealedCount, 3);
    EXPECT_EQ(Data.Player[0].HandVisible, 0);
    // Images in wall order from the wall start, each at its slot.
    EXPECT_EQ(Seat(2).Hand[4].Img, 24);
    EXPECT_EQ(Seat(3).Hand[5].Img, 26);
    for (int s = 4; s < 7; ++s) {
        const Image& im = SlotImg(0, s);
        EXPECT_EQ(im.PictureId(), Res(7));
        EXPECT_FLOAT_EQ(im.Left(), Seat(0).HandX + s * R(48));
        EXPECT_FLOAT_EQ(im.Top(), Seat(0).HandY);
    }
    const Image& right = SlotImg(3, 5);
    EXPECT_FLOAT_EQ(right.Left(), Seat(3).HandX - 5 * 6);
    EXPECT_FLOAT_EQ(right.Top(), Seat(3).HandY - 6 * R(35) / 2);
    EXPECT_EQ(right.PictureId(), Res(115));
    EXPECT_EQ(Data.ArrivalCount, 3);
    EXPECT_FALSE(Data.SpectatorLive);
}

TEST_P(Snapshot, AnEmptySnapshotOnlyCountsAndTakesNoImage)
{
    Deliver(SnapshotFrame(2, 3, 40, 131, {}, {}));
    EXPECT_EQ(Data.ArrivalCount, 1);
    EXPECT_EQ(Data.SnapshotDiscards[1], 3);
    EXPECT_EQ(Data.SnapshotDrawn, 40);
    EXPECT_EQ(Data.SnapshotBackPos, 131);
    EXPECT_EQ(Data.SnapshotTaken, 0);
    EXPECT_EQ(Data.TileW[2], R(34));
    EXPECT_EQ(Data.TileH[0], R(56));
    for (int i = 0; i < 136; ++i)
        ASSERT_FALSE(Img(i).Visible()) << i;
}

// Dots, then characters, bamboo and honours, each rank ascending; three
// equal codes in a row are marked as a peng in the slots the live claims use.
TEST_P(Snapshot, UnsortedTableTilesAreLaidSortedIntoTheMeldSlots)
{
    Snap(2, {0x11}, {0x13, 0x45, 0x22, 0x87, 0x13, 0x45, 0x22, 0x87, 0x87, 0x13, 0x22, 0x45});
    const int order[4] = {0x87, 0x45, 0x22, 0x13};
    const SeatState& s = Seat(2);
    for (int k = 0; k < 12; ++k) {
        const TileEntry& e = s.Hand[static_cast<size_t>(2 + k)];
        EXPECT_EQ(e.Tile, order[k / 3]) << k;
        EXPECT_EQ(e.SlotKind, SlotPeng) << k;
        EXPECT_EQ(e.Img, 24 + k);
        const Image& im = Img(e.Img);
        EXPECT_EQ(im.PictureId(), Face(2, order[k / 3]));
        EXPECT_FLOAT_EQ(im.Left(), s.HandX - (2 + k) * R(34));
        EXPECT_FLOAT_EQ(im.Width(), R(34));
        EXPECT_FLOAT_EQ(im.Height(), R(40));
    }
    EXPECT_EQ(s.MeldEnd, 16);
    EXPECT_EQ(s.FirstConcealed, 16);
    EXPECT_FLOAT_EQ(SlotImg(2, 16).Left(), s.HandX - 16 * R(36));
}

TEST_P(Snapshot, AKongsFourthTileSitsRaisedOnItsMiddleTile)
{
    Snap(2, {0x11}, {0x23, 0x23, 0x23, 0x23});
    const SeatState& s = Seat(2);
    for (int slot = 2; slot <= 4; ++slot) {
        EXPECT_EQ(s.Hand[static_cast<size_t>(slot)].Img, 22 + slot);
        EXPECT_EQ(s.Hand[static_cast<size_t>(slot)].SlotKind, SlotPeng);
    }
    const Image& fourth = Img(27);
    EXPECT_TRUE(fourth.Visible());
    EXPECT_EQ(fourth.PictureId(), Face(2, 0x23));
    EXPECT_FLOAT_EQ(fourth.Left(), Img(25).Left());
    EXPECT_FLOAT_EQ(fourth.Top(), Img(25).Top() - 17);
    for (int i = 24; i <= 26; ++i)
        EXPECT_GT(fourth.StackIndex(), Img(i).StackIndex());
    // The kong takes three slots, as a kong watched live does.
    EXPECT_EQ(s.MeldEnd, 7);
    EXPECT_EQ(s.FirstConcealed, 7);
    EXPECT_EQ(s.Hand[7].Img, 28);
    EXPECT_EQ(s.Hand[7].SlotKind, 0);
}

TEST_P(Snapshot, AChiAndAPengOfTheMiddleTileShowTheLastTwoRaised)
{
    Snap(1, {}, {0x81, 0x82, 0x83, 0x82, 0x82, 0x82});
    const SeatState& s = Seat(1);
    const int codes[5] = {0x81, 0x82, 0x82, 0x82, 0x83};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(s.Hand[static_cast<size_t>(2 + k)].Tile, codes[k]);
    EXPECT_EQ(s.Hand[2].SlotKind, 0);
    EXPECT_EQ(s.Hand[3].SlotKind, SlotPeng);
    EXPECT_EQ(s.Hand[5].SlotKind, SlotPeng);
    EXPECT_EQ(s.Hand[6].SlotKind, 0);
    // List place 4 is the raised one, on the image of place 2.
    EXPECT_FLOAT_EQ(Img(28).Left(), Img(26).Left());
    EXPECT_FLOAT_EQ(Img(28).Top(), Img(26).Top() - 17);
    EXPECT_EQ(s.MeldEnd, 9);
}

TEST_P(Snapshot, SetAsideTilesStackOnTheirOwnPile)
{
    // The red dragon is also this hand's wild tile: it goes on the red pile.
    SeatTable(0, 0x15);
    Snap(1, {0x11}, {0x15, 0x23, 0x15});
    const SeatState& s = Seat(1);
    EXPECT_EQ(s.RedKongCount, 2);
    EXPECT_EQ(s.WildKongCount, 0);
    const Image& first = Img(Data.SpecialKongImg[1][0]);
    const Image& second = Img(Data.SpecialKongImg[1][1]);
    EXPECT_EQ(Data.SpecialKongImg[1][0], 24);
    EXPECT_EQ(first.PictureId(), Res(40));
    EXPECT_FLOAT_EQ(first.Left(), s.HandX);
    EXPECT_FLOAT_EQ(second.Top(), first.Top() - 18);
    EXPECT_LT(first.StackIndex(), second.StackIndex());
    // The first red dragon went below every image.
    EXPECT_LT(first.StackIndex(), Img(Data.WallFront + 5).StackIndex());
}

TEST_P(Snapshot, AWildTileSetAsideStacksBesideTheHand)
{
    Snap(3, {0x11}, {0x26, 0x26});
    const SeatState& s = Seat(3);
    EXPECT_EQ(s.WildKongCount, 2);
    const Image& w0 = Img(Data.SpecialKongImg[3][4]);
    const Image& w1 = Img(Data.SpecialKongImg[3][5]);
    EXPECT_EQ(w0.PictureId(), Face(3, 0x26));
    EXPECT_FLOAT_EQ(w0.Left(), s.HandX - 15);
    EXPECT_FLOAT_EQ(w0.Top(), s.HandY - (R(35) - 17));
    EXPECT_FLOAT_EQ(w1.Top(), w0.Top() - 18);
    // The right seat's piles come over its concealed tiles.
    EXPECT_GT(w0.StackIndex(), SlotImg(3, 4).StackIndex());
}

// The end of a series: the largest front count and smallest back position,
// the wall that is left (here wrapping from 135 to 0), the face-down rivers,
// and the view live from the new front.
TEST_P(Snapshot, TheFourthSnapshotShowsTheWallAndGoesLive)
{
    Snap(0, {0x11, 0x12}, {}, 0, 40, 131);
    Snap(1, {0x11}, {}, 0, 41, 130);
    Snap(2, {}, {}, 2, 41, 135);
    Snap(3, {}, {}, 1, 40, 135);
    EXPECT_EQ(Data.ArrivalCount, 0);
    EXPECT_EQ(Data.SnapshotDrawn, 41);
    EXPECT_EQ(Data.SnapshotBackPos, 130);
    // Five taken from the back (odd): 22 + 130 + 3.
    EXPECT_EQ(Data.WallBack, (22 + 130 + 3) % 136);
    EXPECT_EQ(Data.WallFront, 65);
    EXPECT_TRUE(Data.SpectatorLive);
    for (int k : {65, 100, 135, 0, 17, 19}) {
        EXPECT_TRUE(Img(k).Visible()) << k;
        EXPECT_EQ(Img(k).PictureId(), Res((k / 34) * 36 + 8)) << k;
    }
    EXPECT_FALSE(Img(18).Visible());
    EXPECT_FALSE(Img(20).Visible());
    // Three hand images, one passed over, then the discards of position 2
    // and 3 face down in their rivers.
    EXPECT_FALSE(Img(27).Visible());
    EXPECT_EQ(Img(28).PictureId(), Res(36 * 2 + 8));
    EXPECT_FLOAT_EQ(Img(28).Left(), ScaledX(635));
    EXPECT_FLOAT_EQ(Img(29).Left(), ScaledX(635) - R(30));
    EXPECT_EQ(Img(30).PictureId(), Res(3 * 36 + 8));
    EXPECT_EQ(Data.LastDiscardImage, 30);
    EXPECT_EQ(Data.LastDiscarder, 3);
    EXPECT_EQ(Data.LastDiscardX, ScaledX(758));
    EXPECT_EQ(Data.RightDiscardCount, 1);
}

TEST_P(Snapshot, NoBackTilesTakenShowsTheBackStackWhole)
{
    for (int p = 0; p < 4; ++p)
        Snap(p, {}, {}, 0, 2, 135);
    EXPECT_EQ(Data.WallBack, 22);
    EXPECT_TRUE(Img(22).Visible());
    EXPECT_TRUE(Img(23).Visible());
    EXPECT_TRUE(Img(26).Visible());
    EXPECT_FALSE(Img(25).Visible());
}

// The rivers stop before the image that is the wall's next tile.
TEST_P(Snapshot, TheRiversNeverTakeTheWallsNextTile)
{
    Snap(0, {0x11, 0x12, 0x13}, {}, 4, 10);
    Snap(1, {0x11, 0x12}, {}, 4, 10);
    Snap(2, {}, {}, 4, 10);
    Snap(3, {}, {}, 4, 10);
    // Five hand tiles and one passed over leave room for four discards.
    EXPECT_EQ(Data.SnapshotTaken, 10);
    EXPECT_EQ(Data.LastDiscardImage, 33);
    EXPECT_EQ(Data.LastDiscarder, 0);
    EXPECT_EQ(Data.SeatRec[1].RiverX, Data.SeatRec[1].RiverX0);
    const Image& next = Img(34);
    EXPECT_EQ(Data.WallFront, 34);
    EXPECT_EQ(next.PictureId(), Res(36 + 8));
    EXPECT_NE(next.Top(), Data.SeatRec[0].RiverY0);
}

TEST_P(Snapshot, AFifthSnapshotStartsANewSeries)
{
    for (int p = 0; p < 4; ++p)
        Snap(p, {0x11}, {}, 0, 30, 133);
    SeatTable();
    Snap(2, {0x11, 0x12}, {}, 0, 7, 134);
    EXPECT_EQ(Data.ArrivalCount, 1);
    EXPECT_EQ(Data.SnapshotDrawn, 7);
    EXPECT_EQ(Data.SnapshotBackPos, 134);
    // The new series lays its tiles from the wall start again.
    EXPECT_EQ(Data.SnapshotTaken, 2);
    EXPECT_EQ(Seat(2).Hand[4].Img, 24);
}

// A seat with two kongs and seven concealed tiles: every tile has a slot.
TEST_P(Snapshot, TwoKongsAndAFullHandStayInsideTheSlots)
{
    Snap(1, {0x11, 0x12, 0x13, 0x14, 0x16, 0x17, 0x81}, {0x23, 0x23, 0x23, 0x23, 0x45, 0x45, 0x45, 0x45});
    const SeatState& s = Seat(1);
    EXPECT_EQ(s.FirstConcealed, 10);
    EXPECT_EQ(s.FirstConcealed + s.ConcealedCount - 1, 16);
    for (int i = 24; i < 24 + 15; ++i)
        EXPECT_TRUE(Img(i).Visible()) << i;
}

struct BadSnapshot {
    const char* name;
    std::vector<int> concealed, open;
};

class BadSnapshots : public Snapshot {};

// Out-of-range input takes the program's error path, never past a table.
TEST_P(BadSnapshots, TakeTheErrorPath)
{
    const BadSnapshot cases[] = {
        {"fifteen concealed tiles", std::vector<int>(15, 0x11), {}},
        {"a code outside the tile set", {}, {0x1A}},
        {"rank zero", {}, {0x80, 0x80, 0x80}},
        {"open tiles past the slots",
         {},
         {0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x41, 0x42, 0x43,
          0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x21, 0x22, 0x23, 0x24, 0x25, 0x27}},
    };
    for (const BadSnapshot& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const int restores = lobby.SysCommands(SC_RESTORE);
        EXPECT_TRUE(Ends([&] { Snap(1, c.concealed, c.open); }));
        EXPECT_EQ(lobby.SysCommands(SC_RESTORE), restores + 1);
    }
}

TEST_P(BadSnapshots, CountsPastEveryTableAreBounded)
{
    // 255 discards for one seat and a back position beyond the wall.
    Snap(0, {}, {}, 255, 255, 255);
    Snap(1, {}, {}, 255, 255, 255);
    Snap(2, {}, {}, 0, 255, 255);
    EXPECT_FALSE(Ends([&] { Snap(3, {}, {}, 255, 255, 255); }));
    EXPECT_TRUE(Data.SpectatorLive);
    EXPECT_LE(Data.SnapshotTaken, 255);
    EXPECT_GE(Data.WallBack, 0);
    EXPECT_LT(Data.WallBack, 136);
}

TEST_P(BadSnapshots, ADepartureInTheMiddleOfASeriesEndsTheWatch)
{
    Snap(0, {0x11});
    Snap(1, {0x11});
    EXPECT_TRUE(Ends([&] { Deliver(test::NameFrame(MsgPlayerLeft, Bit(2), QStringLiteral("acc1"))); }));
    EXPECT_EQ(messageBoxes.size(), 1);
}

// The join scenario, its frames fed in order: a hand joined in the middle is
// laid out and goes on live with no ready mark over it (nobody in a hand in
// play waits ready, and only a hand start would hide one).
class JoinScenario : public test::SpectatorTable {};

TEST_P(JoinScenario, AHandJoinedInTheMiddleShowsNoReadyMark)
{
    Data.Player[0].UserId = 1003;  // carol
    const peer::Scenario s =
        peer::LoadScenario(QStringLiteral(JICHUAN_SOURCE_DIR "/tools/scenarios/spectator-join.scn"));
    for (const peer::Step& step : s.steps)
        if (const auto* w = std::get_if<peer::WriteStep>(&step.action))
            for (qsizetype off = 0; off + FrameSize <= w->bytes.size(); off += FrameSize) {
                MsgFrame f{};
                std::copy_n(reinterpret_cast<const std::uint8_t*>(w->bytes.constData() + off), FrameSize, f.begin());
                Deliver(f);
            }
    ASSERT_EQ(lobby.SysCommands(SC_RESTORE), 0) << "the client went on";
    EXPECT_TRUE(Data.SpectatorLive);
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(MainForm().OK(p).Visible()) << p;
}

JC_SPECTATOR_SCALES(Snapshot);
JC_SPECTATOR_SCALES(BadSnapshots);
JC_SPECTATOR_SCALES(JoinScenario);

} // namespace
} // namespace jc
