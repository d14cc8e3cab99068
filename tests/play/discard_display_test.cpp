/*
 * Checks what a server discard message changes on the table and which voice file goes with a tile.
 * The hand is dealt through the real dispatcher with position 0 as dealer, so the state is built
 * by messages as in play. For another seat the message itself takes the last concealed tile, shows
 * its face and lays it in the centre. For the own seat it just records the tile and the discarder,
 * since the click has already moved the image.
 */
#include <gtest/gtest.h>

#include "play/discard_display.h"
#include "play/hand_fixture.h"
#include "shell/main_form.h"
#include "shell/sound.h"
#include "table/data.h"
#include "table/tile_pictures.h"

namespace jc {
namespace {

using test::Deliver;

class Discards : public test::HandTable, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override
    {
        HandTable::SetUp();
        if (GetParam() < 1)
            UseSmallLayout();
        StartHand(0);
        DealAll(0);
    }
    float R(float v) const { return static_cast<float>(std::nearbyint(v * GetParam())); }
};

TEST_P(Discards, VoiceNamesTheTileWithCharactersAndDotsExchanged)
{
    VoiceDir = QStringLiteral("/voices/");
    // The name is built from VoiceSet, VoiceSub, Sex, VoiceKind and two tile digits: 00, 10, 1, 3
    // and 85. Suit digits 4 and 8 change places, so 0x45 gives 85 and 0x87 gives 47, while 0x15
    // stays 15.
    EXPECT_EQ(DiscardVoiceFile(2, 0x45), QStringLiteral("/voices/v00101385.wav"));
    EXPECT_EQ(DiscardVoiceFile(2, 0x15), QStringLiteral("/voices/v00101315.wav"));
    Data.Player[1].VoiceSet = QStringLiteral("27");
    Data.Player[1].Sex = 0;
    Data.Player[1].VoiceKind = 2;
    EXPECT_EQ(DiscardVoiceFile(1, 0x87), QStringLiteral("/voices/v27100247.wav"));
}

TEST_P(Discards, AnotherSeatsDiscardGoesFromItsLastSlotToTheCentre)
{
    for (int pos = 1; pos <= 3; ++pos) {
        SCOPED_TRACE(pos);
        SeatState& s = Data.SeatRec[static_cast<size_t>(pos)];
        Draw(pos);
        const int count = s.ConcealedCount;
        const int img = s.Hand[static_cast<size_t>(s.FirstConcealed + count - 1)].Img;
        // Saved before the discard, which resizes this same image. At full scale the top seat's
        // tile is placed as 36 x 50 and then becomes 30 x 36, so its middle ends 3 pixels left of
        // and 7 above the table's.
        const float standW = Img(img).Width(), standH = Img(img).Height();
        if (pos == 2) {
            // The top seat's tile is centred as a 36 x 50 tile would be.
            EXPECT_FLOAT_EQ(standW, R(36));
            EXPECT_FLOAT_EQ(standH, R(50));
        }
        MainForm().Gif2->SetVisible(true);
        Discard(pos, 0x45);
        EXPECT_FALSE(MainForm().Gif2->Visible());
        EXPECT_EQ(Data.LastDiscardImage, img);
        EXPECT_EQ(Data.LastDiscardTile, 0x45);
        EXPECT_EQ(Data.DiscarderPos, pos);
        EXPECT_EQ(Data.LastDiscarder, pos);
        EXPECT_EQ(s.ConcealedCount, count - 1);
        EXPECT_EQ(s.Hand[static_cast<size_t>(s.FirstConcealed + count - 1)].Img, img) << "the slot is not cleared";
        const Image& im = Img(img);
        EXPECT_EQ(im.PictureId(), 201 + 36 * pos + TileIndex(0x45));
        // Centred by its standing size, then laid down at the lying size.
        const PictureBox& table = *MainForm().Pic1;
        EXPECT_FLOAT_EQ(im.Left(), (table.Width() - standW) / 2);
        EXPECT_FLOAT_EQ(im.Top(), (table.Height() - standH) / 2);
        const int lying[4][2] = {{36, 50}, {48, 35}, {30, 36}, {48, 35}};
        EXPECT_FLOAT_EQ(im.Width(), R(lying[pos][0]));
        EXPECT_FLOAT_EQ(im.Height(), R(lying[pos][1]));
        if (pos == 3) {
            EXPECT_EQ(im.StackIndex(), 0);
        } else {
            EXPECT_GT(im.StackIndex(), Img(s.Hand[4].Img).StackIndex());
        }
    }
}

TEST_P(Discards, TheOwnDiscardOnlyRecordsWhatItIs)
{
    SeatState& own = Data.SeatRec[0];
    const int img = own.Hand[static_cast<size_t>(own.FirstConcealed + own.ConcealedCount - 1)].Img;
    const float left = Img(img).Left();
    const int count = own.ConcealedCount;
    Data.LastDiscarder = 2;
    Data.DiscarderPos = 2;
    Data.LastDiscardImage = 77;
    // Delivered directly, because the fixture's Discard(0) sets the image and shortens the row
    // itself. The values 2 and 77 set beforehand show which fields the message writes.
    Deliver(test::ServerFrame(MsgDiscard, Bit(0), {0, 0, 0, 0x83}));
    EXPECT_EQ(Data.LastDiscardTile, 0x83);
    EXPECT_EQ(Data.DiscarderPos, 0);
    EXPECT_EQ(Data.LastDiscarder, 0);
    EXPECT_EQ(Data.LastDiscardImage, 77);
    EXPECT_EQ(own.ConcealedCount, count);
    EXPECT_FLOAT_EQ(Img(img).Left(), left);
}

JC_BOTH_SCALES(Discards);

} // namespace
} // namespace jc
