#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "play/deal.h"
#include "play/hand_fixture.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/tile_pictures.h"

namespace jc {
namespace {

using test::Deliver;
using test::kOwnTiles;
using test::ServerFrame;

// Resource ids of the pictures: own standing set, the other seats' standing
// backs, and a seat's lying tile.
int ownPicture(int tile) { return 201 + 144 + TileIndex(tile); }
int backPicture(int pos) { return 201 + 36 * pos + 7; }
int lyingPicture(int pos, int tile) { return 201 + 36 * pos + TileIndex(tile); }

std::vector<int> sortedOwn(int n)
{
    std::vector<int> t(kOwnTiles.begin(), kOwnTiles.begin() + n);
    std::sort(t.begin(), t.end(), [](int a, int b) { return TileComesBefore(a, b); });
    return t;
}

class Deal : public test::HandTable, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override
    {
        HandTable::SetUp();
        if (GetParam() < 1)
            UseSmallLayout();
    }
    float S() const { return GetParam(); }
    // A design value at the scale, as the 16-bit fields keep it.
    float R(float v) const { return static_cast<float>(std::nearbyint(v * S())); }
};

class DealForEachDealer : public Deal {};

// Every image of the four hands stands where its slot says, with its picture,
// and the images came off the wall in the order of the deal.
TEST_P(DealForEachDealer, EveryHandTileAtItsPlaceAndPicture)
{
    for (int dealer = 0; dealer < 4; ++dealer) {
        SCOPED_TRACE(dealer);
        SetUp();
        StartHand(dealer);
        const int start = Data.WallFront;
        DealAll(dealer);
        EXPECT_EQ(Data.WildTile, 0x26) << "the wild tile outlives the deal";
        EXPECT_TRUE(Data.DealDone);
        EXPECT_EQ(Data.WallFront, (start + 53) % 136);

        // Images in deal order.
        std::array<int, 4> next{};
        int img = start;
        for (const auto& d : dealOrder_)
            for (int k = 0; k < d.count; ++k, ++img) {
                const TileEntry& e = Data.SeatRec[static_cast<size_t>(d.pos)].Hand[static_cast<size_t>(4 + next[d.pos]++)];
                ASSERT_EQ(e.Img, img % 136) << "position " << d.pos;
                EXPECT_EQ(e.SlotKind, 1);
            }

        for (int pos = 0; pos < 4; ++pos) {
            SCOPED_TRACE(pos);
            const SeatState& s = Data.SeatRec[static_cast<size_t>(pos)];
            const int n = pos == dealer ? 14 : 13;
            ASSERT_EQ(s.ConcealedCount, n);
            const std::vector<int> own = sortedOwn(n);
            for (int k = 0; k < n; ++k) {
                const int slot = 4 + k;
                const Image& im = Img(s.Hand[static_cast<size_t>(slot)].Img);
                EXPECT_TRUE(im.Visible());
                const bool apart = pos != 0 && k == 13;  // the dealer's fourteenth
                float left = 0, top = 0, w = 0, h = 0;
                switch (pos) {
                case 0:
                    EXPECT_EQ(s.Hand[static_cast<size_t>(slot)].Tile, own[static_cast<size_t>(k)]);
                    EXPECT_EQ(im.PictureId(), ownPicture(own[static_cast<size_t>(k)])) << "sorted face up";
                    w = R(48), h = R(78);
                    left = R(19) + w * slot, top = R(564);
                    break;
                case 1:
                    w = R(35), h = R(66);
                    left = R(163) - 5 * S() * slot, top = R(192) + 0.5f * w * slot + (apart ? 10 * S() : 0);
                    break;
                case 2:
                    w = R(36), h = R(50);
                    left = R(842) - w * slot - (apart ? 10 * S() : 0), top = R(122);
                    break;
                case 3:
                    w = R(35), h = R(66);
                    left = R(942) - 5 * S() * (slot + 1), top = R(560) - 0.5f * w * (slot + 1) - (apart ? 10 * S() : 0);
                    break;
                }
                if (pos != 0) {
                    EXPECT_EQ(im.PictureId(), backPicture(pos));
                }
                EXPECT_FLOAT_EQ(im.Left(), left) << "slot " << slot;
                EXPECT_FLOAT_EQ(im.Top(), top) << "slot " << slot;
                EXPECT_FLOAT_EQ(im.Width(), w);
                EXPECT_FLOAT_EQ(im.Height(), h);
            }
        }
        // The other seats' hands run down the left, along the top and up
        // the right, each tile in front of or behind the one before.
        const SeatState& left = Data.SeatRec[1];
        const SeatState& right = Data.SeatRec[3];
        EXPECT_GT(Img(left.Hand[10].Img).StackIndex(), Img(left.Hand[9].Img).StackIndex());
        EXPECT_LT(Img(right.Hand[10].Img).StackIndex(), Img(right.Hand[9].Img).StackIndex());
    }
}

TEST_P(Deal, OwnHandTurnsFaceDownThenSortsAtTheEndOfTheDeal)
{
    // Not the dealer: the hand is complete at 13 tiles.
    StartHand(2);
    std::vector<int> pictures;
    clock.onPump = nullptr;
    const double before = clock.slept;
    DealAll(2);
    // Deals never pause; the four single tiles do not either (no discard
    // lies in the centre); the turn of the hand waits one second.
    EXPECT_NEAR(clock.slept - before, 1.0, 1e-6);
    const std::vector<int> own = sortedOwn(13);
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(Img(Data.SeatRec[0].Hand[static_cast<size_t>(4 + k)].Img).PictureId(), ownPicture(own[static_cast<size_t>(k)]));

    // A draw in play lies half a tile apart and leaves the rest in place.
    const int img = Data.WallFront;
    Draw(0, 0x13);
    EXPECT_EQ(Data.SeatRec[0].Hand[17].Img, img);
    EXPECT_FLOAT_EQ(Img(img).Left(), R(19) + R(48) * 17 + R(48) / 2);
    EXPECT_EQ(Img(img).PictureId(), ownPicture(0x13));
    EXPECT_EQ(Data.SeatRec[0].Hand[4].Tile, own[0]);
}

TEST_P(Deal, ReplacementTilesAfterAKongComeFromTheBack)
{
    StartHand(0);
    DealAll(0);
    const int back = Data.WallBack;  // 94: stack 47, upper tile
    EXPECT_EQ(back, 94);
    // A kong was shown: the claim display leaves these flags.
    const int centre = Discard(0);
    const float centreTop = Img(centre).Top();
    Data.DiscardTaken = true;
    Data.DrawFromFront = false;
    const double slept = clock.slept;
    // The own replacement: the hand is sorted first, the tile set apart.
    Data.SeatRec[0].Hand[5].Tile = 0x11;
    Draw(0, 0x29);
    EXPECT_EQ(clock.slept, slept) << "no discard to move, no pause";
    const SeatState& own = Data.SeatRec[0];
    const int slot = own.FirstConcealed + own.ConcealedCount - 1;
    EXPECT_EQ(own.Hand[static_cast<size_t>(slot)].Img, 94);
    EXPECT_FLOAT_EQ(Img(94).Left(), R(19) + R(48) * slot + R(48) / 2);
    EXPECT_EQ(own.Hand[4].Tile, 0x81) << "sorted before the tile came";
    EXPECT_EQ(Data.WallBack, 95);
    EXPECT_TRUE(Data.DrawFromFront);
    EXPECT_FALSE(Data.DiscardTaken);
    EXPECT_FLOAT_EQ(Img(centre).Top(), centreTop) << "the kong took the discard: it stays";

    // The next single tile comes from the front again.
    const int front = Data.WallFront;
    Draw(3);
    EXPECT_EQ(Data.SeatRec[3].Hand[17].Img, front);

    // Another seat's replacement: the back moves on to the stack before.
    Discard(3);
    Data.DiscardTaken = true;
    Data.DrawFromFront = false;
    Draw(2);
    const SeatState& top = Data.SeatRec[2];
    EXPECT_EQ(top.Hand[static_cast<size_t>(top.FirstConcealed + top.ConcealedCount - 1)].Img, 95);
    EXPECT_FLOAT_EQ(Img(95).Left(), R(842) - R(36) * 17 - 10 * S());
    EXPECT_EQ(Img(95).PictureId(), backPicture(2));
    EXPECT_EQ(Data.WallBack, 92);
}

TEST_P(Deal, OwnDiscardWaitsForTheSeatAfterUs)
{
    StartHand(0);
    DealAll(0);
    const int img = Discard(0);
    const float left = Img(img).Left();
    Draw(2);  // not position 3: the own discard stays in the centre
    EXPECT_FLOAT_EQ(Img(img).Left(), left);
    EXPECT_EQ(Data.LastDiscardImage, img);
    const double slept = clock.slept;
    Draw(3);
    EXPECT_NEAR(clock.slept - slept, 0.4, 1e-6) << "a draw pauses before it moves the discard";
    EXPECT_FLOAT_EQ(Img(img).Left(), R(358));
    EXPECT_FLOAT_EQ(Img(img).Top(), R(438));
    EXPECT_EQ(Data.DiscardBlinkCount, 3);
}

// The 1st, 9th and 17th discard of each seat in its river.
TEST_P(Deal, RiversRunInRowsAndColumnsOfEight)
{
    StartHand(0);
    DealAll(0);
    // Turn order from the dealer: 0, 3, 2, 1; the dealer discards first.
    std::array<std::vector<int>, 4> river;
    int pos = 0;
    for (int turn = 0; turn < 4 * 17; ++turn) {
        river[static_cast<size_t>(pos)].push_back(Discard(pos));
        pos = test::HandTable::TurnAfter(pos, 1);
        Draw(pos);
    }
    struct Place {
        float x, y;
    };
    // Design places at 1024x768, then as the 800x600 layout rounds them.
    const Place big[4][3] = {{{358, 438}, {358, 406}, {358, 374}},
                             {{287, 238}, {330, 238}, {373, 238}},
                             {{635, 238}, {635, 260}, {635, 282}},
                             {{758, 438}, {715, 438}, {672, 438}}};
    const Place small[4][3] = {{{280, 342}, {280, 317}, {280, 292}},
                               {{224, 186}, {258, 186}, {292, 186}},
                               {{496, 186}, {496, 203}, {496, 220}},
                               {{592, 342}, {558, 342}, {524, 342}}};
    const int lying[4][2] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}};
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "position " << p << " discard " << 8 * i + 1);
            const Image& im = Img(river[static_cast<size_t>(p)][static_cast<size_t>(8 * i)]);
            const Place want = S() < 1 ? small[p][i] : big[p][i];
            EXPECT_FLOAT_EQ(im.Left(), want.x);
            EXPECT_FLOAT_EQ(im.Top(), want.y);
            EXPECT_FLOAT_EQ(im.Width(), R(lying[p][0]));
            EXPECT_FLOAT_EQ(im.Height(), R(lying[p][1]));
            if (p != 0) {
                EXPECT_EQ(im.PictureId(), lyingPicture(p, 0x29));
            }
        }
}

TEST_P(Deal, ARiverOfThirtyAtPositionThreeKeepsRestackingItsColumns)
{
    StartHand(3);
    DealAll(3);
    std::vector<int> river;
    for (int i = 0; i < 30; ++i) {
        river.push_back(Discard(3));
        Draw(3);
    }
    ASSERT_EQ(Data.RightDiscardCount, 30);
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(Data.RightDiscardImg[static_cast<size_t>(i)], river[static_cast<size_t>(i)]);
    // The fourth column stands a tile less 5 design pixels left of the third.
    const float colStep = S() < 1 ? -34 : -43;
    EXPECT_FLOAT_EQ(Img(river[24]).Left() - Img(river[16]).Left(), colStep);
    EXPECT_FLOAT_EQ(Img(river[24]).Top(), R(438));
    // Earlier tiles in front of later ones, the newer column in front.
    for (int i = 25; i < 30; ++i)
        EXPECT_GT(Img(river[static_cast<size_t>(i - 1)]).StackIndex(), Img(river[static_cast<size_t>(i)]).StackIndex());
    for (int i = 16; i < 24; ++i)
        EXPECT_LT(Img(river[static_cast<size_t>(i)]).StackIndex(), Img(river[29]).StackIndex());
}

JC_BOTH_SCALES(Deal);
JC_BOTH_SCALES(DealForEachDealer);

} // namespace
} // namespace jc
