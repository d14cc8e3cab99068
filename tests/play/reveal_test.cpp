// The hands revealed at the end of a hand: stored as they arrive, turned face
// up together, the winning tile laid beside a winner on a discard.
#include <gtest/gtest.h>

#include <vector>

#include "connection/lobby.h"
#include "connection/server_frames.h"
#include "play/reveal.h"
#include "table/helpers.h"
#include "table/table_fixture.h"

namespace jc {
namespace {

using test::BothScales;
using Tiles = std::array<std::int16_t, 4>;

// Own seat bit 1: bit 8 sits left (1), 4 on top (2), 2 right (3).
constexpr std::uint8_t kSeatOf[4] = {1, 8, 4, 2};

// A 13-tile hand in the order the server reveals it, unsorted.
const std::vector<std::int16_t> kThirteen = {0x45, 0x13, 0x82, 0x29, 0x41, 0x87, 0x21,
                                             0x17, 0x46, 0x81, 0x25, 0x11, 0x48};

int Image(int p, int slot) { return 20 * p + slot; }
int TilePictureId(int pic) { return 201 + pic; }

class Reveal : public BothScales {
protected:
    void SetUp() override
    {
        BothScales::SetUp();
        for (int p = 0; p < 4; ++p) {
            SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
            seat.SeatBit = kSeatOf[p];
            seat.HandX = static_cast<std::int16_t>(100 + 200 * p);
            seat.HandY = static_cast<std::int16_t>(50 + 100 * p);
            Hold(p, 4, 13);
        }
        // The own hand is known and face up from the deal.
        for (int i = 0; i < 13; ++i)
            Data.SeatRec[0].Hand[static_cast<size_t>(4 + i)].Tile = kThirteen[static_cast<size_t>(i)];
    }

    // count concealed tiles from slot first, shown as backs.
    void Hold(int p, int first, int count)
    {
        SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
        seat.FirstConcealed = static_cast<std::int16_t>(first);
        seat.ConcealedCount = static_cast<std::int16_t>(count);
        for (int s = first; s < first + count; ++s) {
            TileEntry& e = seat.Hand[static_cast<size_t>(s)];
            e.SlotKind = SlotConcealed;
            e.Img = static_cast<std::int16_t>(Image(p, s));
            SetTilePicture(e.Img, 7);
            MainForm().MJ_Image(e.Img).SetBounds(seat.HandX + 20.0f * s, seat.HandY, 20, 30);
        }
    }

    // The whole hand of position p in messages of four, the rest last.
    void RevealAll(int p, const std::vector<std::int16_t>& tiles)
    {
        for (size_t i = 0; i < tiles.size(); i += 4) {
            Tiles v{};
            for (size_t k = 0; k < 4 && i + k < tiles.size(); ++k)
                v[3 - k] = tiles[i + k];
            RevealHand(kSeatOf[p], v);
        }
    }

    jc::Image& Img(int index) { return MainForm().MJ_Image(index); }
};

TEST_P(Reveal, ThirteenTilesInMessagesOfFourFourFourAndOne)
{
    RevealHand(4, {0x41, 0x29, 0x82, 0x13});
    RevealHand(4, {0x21, 0x87, 0x46, 0x17});
    EXPECT_EQ(Data.SeatRec[2].ConcealedCount, 5);
    RevealHand(4, {0x11, 0x25, 0x81, 0x46});
    // The last tile travels alone in Value(3); the rest of the message is not a tile.
    RevealHand(4, {0x33, 0x33, 0x33, 0x48});

    EXPECT_EQ(Data.SeatRec[2].ConcealedCount, 0);
    const std::int16_t expected[14] = {0x13, 0x82, 0x29, 0x41, 0x17, 0x46, 0x87,
                                       0x21, 0x46, 0x81, 0x25, 0x11, 0x48, 0};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(Data.RevealedTiles[1][static_cast<size_t>(i)], expected[i]) << i;
    EXPECT_EQ(RevealedCount(2), 13);
    EXPECT_EQ(Data.SeatRec[2].Hand[4].Tile, 0x13);
    EXPECT_EQ(Data.SeatRec[2].Hand[16].Tile, 0x48);
    // Two seats still hold backs: nothing is turned yet.
    EXPECT_EQ(Img(Image(2, 4)).PictureId(), TilePictureId(7));
}

TEST_P(Reveal, TheThirdSeatCompletesTheRevealAndEveryHandTurnsAtOnce)
{
    RevealAll(1, kThirteen);
    RevealAll(3, kThirteen);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(Img(Image(p, 4)).PictureId(), TilePictureId(7)) << p;
    EXPECT_EQ(Img(Image(0, 4)).PictureId(), TilePictureId(7));

    RevealAll(2, kThirteen);
    const int sizes[4][2] = {{48, 60}, {45, 35}, {36, 39}, {45, 35}};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(Data.TileW[static_cast<size_t>(p)], std::nearbyint(X(sizes[p][0]))) << p;
        EXPECT_EQ(Data.TileH[static_cast<size_t>(p)], std::nearbyint(Y(sizes[p][1]))) << p;
    }
    for (int p = 1; p <= 3; ++p) {
        const SeatState& seat = Data.SeatRec[static_cast<size_t>(p)];
        for (int s = 4; s < 17; ++s) {
            const TileEntry& e = seat.Hand[static_cast<size_t>(s)];
            if (s > 4) {
                EXPECT_FALSE(TileComesBefore(e.Tile, seat.Hand[static_cast<size_t>(s - 1)].Tile)) << p << " " << s;
            }
            EXPECT_EQ(Img(e.Img).PictureId(), TilePictureId(36 * p + TileIndex(e.Tile))) << p << " " << s;
            EXPECT_EQ(Img(e.Img).Width(), Data.TileW[static_cast<size_t>(p)]);
            EXPECT_EQ(Img(e.Img).Height(), Data.TileH[static_cast<size_t>(p)]);
            // Each tile stays where it lay.
            EXPECT_EQ(Img(e.Img).Left(), seat.HandX + 20.0f * s);
        }
    }
    // The playing client's own hand lies face up in place, at its own size.
    for (int s = 4; s < 17; ++s) {
        const TileEntry& e = Data.SeatRec[0].Hand[static_cast<size_t>(s)];
        EXPECT_EQ(e.Tile, kThirteen[static_cast<size_t>(s - 4)]);
        EXPECT_EQ(Img(e.Img).PictureId(), TilePictureId(TileIndex(e.Tile)));
        EXPECT_EQ(Img(e.Img).Width(), 20);
    }
}

TEST_P(Reveal, MessagesAboutTheOwnSeatOnlySetTheSizes)
{
    Data.TileW.fill(1);
    RevealHand(1, {0x11, 0x12, 0x13, 0x14});
    EXPECT_EQ(Data.TileW[0], std::nearbyint(X(48)));
    EXPECT_EQ(Data.SeatRec[0].ConcealedCount, 13);
    EXPECT_EQ(Data.SeatRec[0].Hand[4].Tile, kThirteen[0]);
    for (const auto& row : Data.RevealedTiles)
        EXPECT_EQ(row[0], 0);
    EXPECT_EQ(Img(Image(0, 4)).PictureId(), TilePictureId(7));
}

// The winner on a discard gets the discarded tile beside the hand; where it
// goes depends on the side of the table.
TEST_P(Reveal, TheTileWonOnADiscardLiesBesideTheWinner)
{
    const int won = 130;
    for (int winner = 1; winner <= 3; ++winner) {
        SetUp();
        Data.WinnerPos = static_cast<std::int16_t>(winner);
        Data.LastDiscardTile = 0x47;
        Data.LastDiscardImage = won;
        Img(won).SetBounds(500, 300, 36, 50);
        Img(0).BringToFront();
        for (int p = 1; p <= 3; ++p)
            RevealAll(p, kThirteen);

        const SeatState& seat = Data.SeatRec[static_cast<size_t>(winner)];
        const jc::Image& last = Img(seat.Hand[16].Img);
        const float w = Data.TileW[static_cast<size_t>(winner)], h = Data.TileH[static_cast<size_t>(winner)];
        EXPECT_EQ(Img(won).PictureId(), TilePictureId(36 * winner + TileIndex(0x47))) << winner;
        EXPECT_EQ(Img(won).Width(), w);
        EXPECT_EQ(Img(won).Height(), h);
        switch (winner) {
        case 1:
            EXPECT_FLOAT_EQ(Img(won).Left(), last.Left() - X(5));
            EXPECT_FLOAT_EQ(Img(won).Top(), last.Top() + h - Y(13));
            EXPECT_GT(Img(won).StackIndex(), Img(0).StackIndex());
            break;
        case 2:
            // The next slot to the left of the 13 tiles, five pixels further out.
            EXPECT_FLOAT_EQ(Img(won).Left(), seat.HandX - w * 17 - X(5));
            EXPECT_FLOAT_EQ(Img(won).Top(), seat.HandY);
            break;
        case 3:
            EXPECT_FLOAT_EQ(Img(won).Left(), last.Left() - X(5));
            EXPECT_FLOAT_EQ(Img(won).Top(), last.Top() - h + Y(13));
            EXPECT_EQ(Img(won).StackIndex(), 0);
            break;
        }
    }
}

TEST_P(Reveal, ASelfDrawnWinAddsNoTile)
{
    Data.WinnerPos = 2;
    Data.LastDiscardTile = 0x47;
    Data.LastDiscardImage = 130;
    Img(130).SetBounds(500, 300, 36, 50);
    SetTilePicture(130, 8);
    Hold(2, 4, 14);
    std::vector<std::int16_t> fourteen = kThirteen;
    fourteen.push_back(0x49);
    RevealAll(1, kThirteen);
    RevealAll(3, kThirteen);
    RevealAll(2, fourteen);

    EXPECT_EQ(RevealedCount(2), 14);
    EXPECT_EQ(Img(Image(2, 17)).PictureId(), TilePictureId(72 + TileIndex(Data.SeatRec[2].Hand[17].Tile)));
    EXPECT_EQ(Img(130).PictureId(), TilePictureId(8));
    EXPECT_EQ(Img(130).Left(), 500);
}

TEST_P(Reveal, ASpectatorSeesEveryFaceOfTheWatchedHandAtTheStandingSize)
{
    Data.Spectating = true;
    // In the play phase the sort redraws only the tiles it moved.
    Data.WildTile = 0x11;
    // The first tile is already where the sort puts it.
    std::swap(Data.SeatRec[0].Hand[4].Tile, Data.SeatRec[0].Hand[13].Tile);
    ASSERT_EQ(Data.SeatRec[0].Hand[4].Tile, 0x81);
    for (int p = 1; p <= 3; ++p)
        RevealAll(p, kThirteen);

    const SeatState& own = Data.SeatRec[0];
    for (int s = 4; s < 17; ++s) {
        const TileEntry& e = own.Hand[static_cast<size_t>(s)];
        if (s > 4) {
            EXPECT_FALSE(TileComesBefore(e.Tile, own.Hand[static_cast<size_t>(s - 1)].Tile));
        }
        EXPECT_EQ(Img(e.Img).PictureId(), TilePictureId(144 + TileIndex(e.Tile))) << s;
        EXPECT_EQ(Img(e.Img).Width(), std::nearbyint(X(48)));
        EXPECT_EQ(Img(e.Img).Height(), std::nearbyint(Y(60)));
    }
}

TEST_P(Reveal, MessagesAfterTheEndStoreNothingMore)
{
    for (int p = 1; p <= 3; ++p)
        RevealAll(p, kThirteen);
    const auto before = Data.RevealedTiles;
    RevealHand(8, {0x11, 0x11, 0x11, 0x11});
    EXPECT_EQ(Data.RevealedTiles, before);
    EXPECT_EQ(Data.SeatRec[1].Hand[4].Tile, 0x81);  // the sorted hand, dots first
    EXPECT_EQ(Data.SeatRec[1].ConcealedCount, 0);
}

JC_BOTH_SCALES(Reveal);

// What the server may send wrongly: no crash, no write outside the tables.
class RevealBadInput : public Reveal {};

TEST_P(RevealBadInput, ASeatBitNoSeatHoldsNamesNoHand)
{
    for (std::uint8_t seat : {0, 3, 5, 12, 15}) {
        RevealHand(seat, {0x11, 0x12, 0x13, 0x14});
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(Data.SeatRec[static_cast<size_t>(p)].ConcealedCount, 13) << int(seat);
    }
    for (const auto& row : Data.RevealedTiles)
        EXPECT_EQ(row[0], 0);
}

TEST_P(RevealBadInput, TilesBeyondTheHandAreIgnored)
{
    Hold(1, 16, 2);
    RevealHand(8, {0x14, 0x13, 0x12, 0x11});
    EXPECT_EQ(Data.SeatRec[1].ConcealedCount, 0);
    EXPECT_EQ(Data.SeatRec[1].Hand[16].Tile, 0x11);
    EXPECT_EQ(Data.SeatRec[1].Hand[17].Tile, 0x12);
    EXPECT_EQ(RevealedCount(1), 2);
    RevealHand(8, {0x14, 0x13, 0x12, 0x11});
    EXPECT_EQ(RevealedCount(1), 2);
}

TEST_P(RevealBadInput, ACountThatRunsPastTheHandIsARunTimeError)
{
    Data.SeatRec[3].ConcealedCount = 40;
    // Slot 18 does not exist: the dispatcher's error path takes over there.
    EXPECT_THROW(RevealAll(3, std::vector<std::int16_t>(20, 0x11)), RuntimeError);
    EXPECT_EQ(Data.SeatRec[3].Hand[17].Tile, 0x11);
}

// The same frames as the server sends them: the reader keeps the seat's low
// nibble, and a run-time error ends the program the dispatcher's way.
TEST_P(RevealBadInput, FramesFromTheServer)
{
    using test::Deliver;
    using test::ServerFrame;
    Deliver(ServerFrame(MsgRevealHand, 0xF3, {0x11, 0x12, 0x13, 0x14}));
    Deliver(ServerFrame(MsgRevealHand, 0x10, {0x11, 0x12, 0x13, 0x14}));
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(Data.SeatRec[static_cast<size_t>(p)].ConcealedCount, 13);

    Data.SeatRec[3].ConcealedCount = 40;
    EXPECT_TRUE(Ends([] {
        for (int m = 0; m < 6; ++m)
            Deliver(ServerFrame(MsgRevealHand, 2, {0x11, 0x12, 0x13, 0x14}));
    }));
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
}

JC_BOTH_SCALES(RevealBadInput);

} // namespace
} // namespace jc
