/*
 * Runs the compass, the dice throw and the wall building on a table with a fake clock and a fake
 * lobby window, then reads the results back from Data and the main form. The fixture sets a fixed
 * random seed after the base set-up and sets it to -1 before the base tear-down. Each test puts
 * stale or odd values into Data first, so what it finds afterwards was left by the call under
 * test.
 */
#include <gtest/gtest.h>

#include "play/paopai_form.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "table/ceremonies.h"
#include "table/data.h"
#include "table/reset.h"
#include "table/tile_pictures.h"

namespace jc {
namespace {

class Ceremonies : public test::TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        SetRandomSeedForTest(11);
    }
    void TearDown() override
    {
        SetRandomSeedForTest(-1);
        TableTest::TearDown();
    }
};

TEST_F(Ceremonies, CompassOfAnUnseatedClientIsTheFirst)
{
    // With a seat bit of 0 the call also writes 1 back into the record, so it changes state as
    // well as the picture.
    Data.SeatRec[0].SeatBit = 0;
    ShowZhiNan();
    EXPECT_EQ(Data.SeatRec[0].SeatBit, 1);
    EXPECT_TRUE(MainForm().ZhiNan->Visible());
    EXPECT_EQ(MainForm().ZhiNan->PictureId(), CompassPics[0].toInt());

    // A seat bit beyond the four has no compass picture; nothing fails.
    Data.SeatRec[0].SeatBit = 64;
    ShowZhiNan();
    EXPECT_EQ(MainForm().ZhiNan->PictureId(), CompassPics[0].toInt());
}

TEST_F(Ceremonies, DiceShowBothThrowsAndTurnZerosIntoOnes)
{
    // Elements 0 and 1 are the first throw, 2 and 3 the second. Face n is image n - 1, so the
    // closing 6 and the 0 turned into 1 end up as images 5 and 0.
    std::array<std::int16_t, 4> dice{0, 3, 6, 0};
    int waits = 0;
    clock.onPump = [&] { ++waits; };
    ThrowDice(dice);
    EXPECT_EQ(dice, (std::array<std::int16_t, 4>{1, 3, 6, 1}));
    MainFormWindow& f = MainForm();
    // The second throw's faces stay on the hidden dice.
    EXPECT_EQ(f.Sai_Image(0).PictureId(), f.SZ_Image(5).PictureId());
    EXPECT_EQ(f.Sai_Image(1).PictureId(), f.SZ_Image(0).PictureId());
    EXPECT_FALSE(f.Sai_Image(0).Visible());
    EXPECT_EQ(f.Sai_Image(0).Left(), 400);
    EXPECT_EQ(f.Sai_Image(1).Top(), 344);
    EXPECT_NEAR(clock.slept, 1.2, 1e-6);
    EXPECT_GT(waits, 0);
}

TEST_F(Ceremonies, ADieBeyondTheFramesIsAnError)
{
    // There are 16 dice images, so 17 would need index 16. Only 0 is turned into 1; -3 is refused.
    std::array<std::int16_t, 4> dice{17, 1, 1, 1};
    EXPECT_THROW(ThrowDice(dice), RuntimeError);
    dice = {-3, 1, 1, 1};
    EXPECT_THROW(ThrowDice(dice), RuntimeError);
}

TEST_F(Ceremonies, WallsAreBuiltAndTheHandStateCleared)
{
    ResetTable();
    Data.GangTable[2][5] = 3;
    Data.GangSource[1][1] = 4;
    Data.AddGangTable[3][2] = 1;
    Data.DrawGame = true;
    Data.PaoSeat[2].Accepted = 1;
    Data.SingleDraws = 6;
    Paopai().PP_time.SetEnabled(true);
    Paopai().Img_pao(4).SetVisible(true);
    MainForm().Gif2->SetVisible(true);

    BuildWallsAtDeal();
    MainFormWindow& f = MainForm();
    for (int i = 0; i < 136; ++i) {
        const int wall = i / 34;
        ASSERT_TRUE(f.MJ_Image(i).Visible()) << i;
        // Each wall has 34 images and its own block of 36 picture ids: image 100 is in wall 2 and
        // takes entry 8 + 72 = 80.
        EXPECT_EQ(f.MJ_Image(i).PictureId(), TilePics[static_cast<size_t>(8 + 36 * wall)].toInt()) << i;
    }
    EXPECT_EQ(lobby.Posted(), std::vector<int>{0x467});
    EXPECT_EQ(Data.GangTable[2][5] + Data.GangSource[1][1] + Data.AddGangTable[3][2], 0);
    EXPECT_FALSE(Data.DrawGame);
    EXPECT_EQ(Data.PaoSeat[2].Accepted, 0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(Data.PaoSeat[i].Bit, 1 << (i - 1));
    EXPECT_EQ(Data.SingleDraws, 0);
    EXPECT_FALSE(Paopai().PP_time.Enabled());
    EXPECT_FALSE(Paopai().Img_pao(4).Visible());
    EXPECT_FALSE(f.Gif2->Visible());

    // Without a lobby window the walls are built all the same.
    lobby.present = false;
    // Drops the post of the first build, so the empty list below speaks for the second alone.
    lobby.calls.clear();
    BuildWallsAtDeal();
    EXPECT_TRUE(lobby.Posted().empty());
    EXPECT_TRUE(f.MJ_Image(135).Visible());
}

} // namespace
} // namespace jc
