// The own seat's chi, peng and kongs as the server confirms them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "play/claim_fixture.h"
#include "platform/system.h"
#include "play/own_melds.h"

namespace jc {
namespace {

using test::ClaimTable;

// Characters 1 3 4 5 8, bamboo 2 2 4 7, dots 3 5, east east.
const std::vector<int> kHand = {0x41, 0x43, 0x44, 0x45, 0x48, 0x22, 0x22, 0x24, 0x27, 0x83, 0x85, 0x11, 0x11};

// In the own seat melds fill slots 1..3, then 4..6, and the dealt row starts at slot 4. MeldEnd is
// the last slot of the next meld and FirstConcealed comes right after it: 3 and 4 before a claim,
// 6 and 7 after one meld. At the other positions the two are equal.
class OwnMelds : public ClaimTable {
protected:
    float TW() const { return ScaledX(48); }
    // Left of meld slot s: tiles of 45 overlapping by two pixels.
    float MeldLeft(int s) const { return Data.SeatRec[0].HandX + (s + 1) * (ScaledX(45) - 2 * Data.ScaleX); }
    // The concealed row laid out from the hand origin, slot by slot, in the
    // order of the codes given.
    void ExpectRow(int from, const std::vector<int>& codes)
    {
        // Places are counted from the hand origin by absolute slot number, not from the first tile
        // checked: at full scale slot 7 stands 7 * 48 = 336 pixels out. A tile that changes its
        // slot must therefore also have moved on screen.
        for (size_t i = 0; i < codes.size(); ++i) {
            const int s = from + static_cast<int>(i);
            EXPECT_EQ(Slot(0, s).Tile, codes[i]) << "slot " << s;
            EXPECT_FLOAT_EQ(SlotImg(0, s).Left(), Seat(0).HandX + s * TW()) << "slot " << s;
            EXPECT_FLOAT_EQ(SlotImg(0, s).Top(), Seat(0).HandY) << "slot " << s;
        }
    }
    void ExpectCounters(int cc, int fc, int me)
    {
        EXPECT_EQ(Seat(0).ConcealedCount, cc);
        EXPECT_EQ(Seat(0).FirstConcealed, fc);
        EXPECT_EQ(Seat(0).MeldEnd, me);
    }
};

TEST_P(OwnMelds, FirstChiLiesAtTheHandOriginAndTheGapCloses)
{
    const struct {
        int a, b, claimed;
    } cases[] = {{5, 7, 0x44}, {4, 5, 0x42}};  // hand tiles apart and neighbours
    for (const auto& c : cases) {
        SetUp();
        DealOwn(kHand);
        const int discard = Discard(1, c.claimed);
        // Read before the claim, which rearranges these slots. The hand starts at slot 4, so slots
        // 5 and 7 hold 0x43 and 0x45, on either side of the claimed 0x44.
        const int ta = Slot(0, c.a).Tile, tb = Slot(0, c.b).Tile;
        Data.ChiChoice[0] = static_cast<std::int16_t>(c.a);
        Data.ChiChoice[1] = static_cast<std::int16_t>(c.b);
        PrepareOwn(ClaimChi, {c.a, c.b});
        Claim(0, ClaimChi, ta, tb, c.claimed);

        if (!Small()) {
            // Plain pixels that check MeldLeft itself: (1 + 1) * (45 - 2) = 86, then 43 more for
            // each slot.
            EXPECT_FLOAT_EQ(SlotImg(0, 1).Left(), Seat(0).HandX + 86);
            EXPECT_FLOAT_EQ(SlotImg(0, 2).Left(), Seat(0).HandX + 129);
            EXPECT_FLOAT_EQ(SlotImg(0, 3).Left(), Seat(0).HandX + 172);
        }
        const int faces[] = {ta, tb, c.claimed};
        for (int s = 1; s <= 3; ++s) {
            EXPECT_FLOAT_EQ(SlotImg(0, s).Left(), MeldLeft(s));
            EXPECT_FLOAT_EQ(SlotImg(0, s).Top(), Seat(0).HandY);
            EXPECT_EQ(SlotImg(0, s).Width(), ScaledX(45));
            EXPECT_EQ(SlotImg(0, s).Height(), ScaledY(60));
            EXPECT_EQ(SlotImg(0, s).PictureId(), Face(0, faces[s - 1])) << "chi tiles lie face up";
        }
        EXPECT_EQ(Slot(0, 3).Img, discard);
        std::vector<int> rest = kHand;
        // The higher index is erased first so that the lower one stays valid. With slots 5 and 7
        // taken, tiles before the pair move up three slots, the one between them two, and those
        // after it one: 0x41 goes from 4 to 7, 0x44 from 6 to 8, 0x48 from 8 to 9.
        rest.erase(rest.begin() + (c.b - 4));
        rest.erase(rest.begin() + (c.a - 4));
        ExpectRow(7, rest);
        ExpectCounters(11, 7, 6);
        EXPECT_EQ(Data.TileW[0], ScaledX(48)) << "the standing size is left behind";
        EXPECT_FALSE(MainForm().Gif2->Visible()) << "no coins for a chi";
    }
}

TEST_P(OwnMelds, PengTurnsTheTileOnTheGiversSide)
{
    // Giver left: the first tile; opposite: the middle one; right: the last.
    for (int giver : {1, 2, 3}) {
        SetUp();
        DealOwn(kHand);
        Discard(giver, 0x22);
        PrepareOwn(ClaimPeng, {9, 10});
        Claim(0, ClaimPeng, 0x22, 0x22, 0x22);
        // Picture 209 is 201 + 8, the face-down entry in the own seat's run of pictures.
        for (int t = 0; t < 3; ++t)
            EXPECT_EQ(SlotImg(0, 1 + t).PictureId(), t == giver - 1 ? 209 : Face(0, 0x22))
                << "giver " << giver << " tile " << t;
        std::vector<int> rest = kHand;
        rest.erase(rest.begin() + 5, rest.begin() + 7);
        ExpectRow(7, rest);
        ExpectCounters(11, 7, 6);
    }
}

TEST_P(OwnMelds, ConcealedKongShowsThreeBacksAndTheFourthRaised)
{
    // Drawn the fourth bamboo 2: 14 tiles.
    std::vector<int> hand = {0x41, 0x43, 0x44, 0x45, 0x48, 0x22, 0x22, 0x22, 0x22, 0x24, 0x27, 0x83, 0x85, 0x11};
    DealOwn(hand);
    // Noted now, because slot 12 holds another tile after the claim. The choice and the prepared
    // slots name 9 to 11; the fourth tile is not passed in, yet it has to end up as the raised
    // one.
    const int fourth = Slot(0, 12).Img;
    Data.GangChoice[0] = 9;
    PrepareOwn(ClaimAnGang, {9, 10, 11});
    Claim(0, ClaimAnGang, 0x22, 0x22, 0x22);

    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(SlotImg(0, s).PictureId(), 209) << s;
        EXPECT_EQ(SlotImg(0, s).Width(), ScaledX(45));
        EXPECT_FLOAT_EQ(SlotImg(0, s).Left(), MeldLeft(s));
    }
    EXPECT_EQ(Data.LastDiscardImage, fourth);
    EXPECT_EQ(Img(fourth).PictureId(), Face(0, 0x22));
    EXPECT_FLOAT_EQ(Img(fourth).Left(), SlotImg(0, 2).Left());
    EXPECT_FLOAT_EQ(Img(fourth).Top(), Seat(0).HandY - 18 * SY());
    EXPECT_GT(Img(fourth).StackIndex(), SlotImg(0, 2).StackIndex());
    hand.erase(hand.begin() + 5, hand.begin() + 9);
    ExpectRow(7, hand);
    // Four tiles leave the row but three take meld slots, so 14 - 4 = 10 stand in 7..16.
    ExpectCounters(10, 7, 6);
    EXPECT_FALSE(Data.DrawFromFront) << "the replacement comes from the back";
    EXPECT_TRUE(Data.DiscardTaken);
}

TEST_P(OwnMelds, ExposedKongTakesTheDiscardOntoTheMeld)
{
    std::vector<int> hand = {0x41, 0x43, 0x44, 0x45, 0x48, 0x22, 0x22, 0x22, 0x24, 0x27, 0x83, 0x85, 0x11};
    DealOwn(hand);
    const int discard = Discard(2, 0x22);
    Data.GangChoice[0] = 9;
    PrepareOwn(ClaimMingGang, {9, 10, 11});
    Claim(0, ClaimMingGang, 0x22, 0x22, 0x22);

    // Opposite seat gave it: the middle tile lies face down.
    EXPECT_EQ(SlotImg(0, 1).PictureId(), Face(0, 0x22));
    EXPECT_EQ(SlotImg(0, 2).PictureId(), 209);
    EXPECT_EQ(SlotImg(0, 3).PictureId(), Face(0, 0x22));
    for (int s = 1; s <= 3; ++s) {
        EXPECT_EQ(SlotImg(0, s).Width(), ScaledX(45)) << "sized by the claim display";
        EXPECT_EQ(SlotImg(0, s).Height(), ScaledY(60));
    }
    // The discard is laid on the meld without a slot of its own and stays the image
    // LastDiscardImage names. Three hand tiles are used, 13 - 3 = 10.
    EXPECT_EQ(Data.LastDiscardImage, discard);
    EXPECT_FLOAT_EQ(Img(discard).Left(), SlotImg(0, 2).Left());
    EXPECT_FLOAT_EQ(Img(discard).Top(), Seat(0).HandY - 18 * SY());
    EXPECT_EQ(Img(discard).Width(), ScaledX(45));
    EXPECT_EQ(Img(discard).PictureId(), Face(0, 0x22));
    hand.erase(hand.begin() + 5, hand.begin() + 8);
    ExpectRow(7, hand);
    ExpectCounters(10, 7, 6);
    EXPECT_TRUE(Data.DiscardTaken) << "the next deal leaves the discard on the meld";
}

TEST_P(OwnMelds, AddedKongLiesOnTheEarlierPeng)
{
    DealOwn(kHand);
    Discard(3, 0x22);
    PrepareOwn(ClaimPeng, {9, 10});
    Claim(0, ClaimPeng, 0x22, 0x22, 0x22);
    // The fourth bamboo 2 in the hand at slot 12.
    Slot(0, 12).Tile = 0x22;
    std::vector<int> row;
    for (int s = 7; s <= 17; ++s)
        row.push_back(Slot(0, s).Tile);
    const int added = Slot(0, 12).Img;
    Data.GangChoice[0] = 12;
    PrepareOwn(ClaimAddGang, {12});
    Claim(0, ClaimAddGang, 0, 0, 0x22);

    EXPECT_EQ(Data.LastDiscardImage, added);
    EXPECT_EQ(Data.LastDiscardTile, 0x22);
    EXPECT_FLOAT_EQ(Img(added).Left(), SlotImg(0, 2).Left());
    EXPECT_FLOAT_EQ(Img(added).Top(), Seat(0).HandY - 18 * SY());
    EXPECT_EQ(Img(added).Width(), ScaledX(45));
    EXPECT_EQ(Img(added).PictureId(), Face(0, 0x22));
    row.erase(row.begin() + 5);
    ExpectRow(7, row);
    // The peng already has its slots, so one tile leaves the row, 11 - 1 = 10, and no counter of
    // the melds moves.
    ExpectCounters(10, 7, 6);
    EXPECT_EQ(Data.GangTable[0][GangRow(GangAdded, 0)], 1);
}

TEST_P(OwnMelds, OwnRedDragonKongWithoutAPengStaysWhereItStood)
{
    std::vector<int> hand = {0x41, 0x43, 0x44, 0x45, 0x48, 0x22, 0x22, 0x24, 0x27, 0x83, 0x85, 0x15, 0x11, 0x11};
    DealOwn(hand);
    const int dragon = Slot(0, 15).Img;
    // With no peng to lie on, the tile keeps its place but still takes the meld size, so position
    // and width are checked separately.
    const float left = Img(dragon).Left(), top = Img(dragon).Top();
    Data.GangChoice[0] = 15;
    PrepareOwn(ClaimAddGang, {15});
    Claim(0, ClaimAddGang, 0, 0, 0x15);
    EXPECT_FLOAT_EQ(Img(dragon).Left(), left);
    EXPECT_FLOAT_EQ(Img(dragon).Top(), top);
    EXPECT_EQ(Img(dragon).Width(), ScaledX(45));
    EXPECT_EQ(Data.LastDiscardImage, dragon);
    // The two east winds after it close the gap.
    EXPECT_EQ(Slot(0, 15).Tile, 0x11);
    EXPECT_FLOAT_EQ(SlotImg(0, 15).Left(), Seat(0).HandX + 15 * TW());
    EXPECT_FLOAT_EQ(SlotImg(0, 16).Left(), Seat(0).HandX + 16 * TW());
    // No meld is formed: 14 - 1 = 13 tiles, and the row still begins at slot 4.
    ExpectCounters(13, 4, 3);
    EXPECT_EQ(Data.GangTable[0][GangRow(GangAdded, 1)], 5);
    EXPECT_EQ(Data.GangTable[0][GangRow(GangAdded, 2)], 1);
}

TEST_P(OwnMelds, CoinAnimationUntilTheFileDisappears)
{
    QTemporaryDir dir;
    // A temporary program folder lets the test add and remove the coin file freely. It is set back
    // at the end, because the folder is deleted when dir goes out of scope.
    SetProgramDirForTest(dir.path());
    // QFile::copy does not create folders, so pic must exist before the file is copied into it.
    QDir().mkpath(dir.filePath(QStringLiteral("pic")));
    const QString coin = dir.filePath(QStringLiteral("pic/jinbi.gif"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/gif/101.gif"), coin));
    Data.CoinAnim = true;
    MainFormWindow& f = MainForm();

    std::vector<int> hand = {0x41, 0x43, 0x44, 0x45, 0x48, 0x22, 0x22, 0x22, 0x24, 0x27, 0x83, 0x85, 0x11};
    DealOwn(hand);
    Discard(2, 0x22);
    Data.GangChoice[0] = 9;
    PrepareOwn(ClaimMingGang, {9, 10, 11});
    // A tile raised in the animation's place earlier (a right seat's flower).
    f.MJ_Image(100).BringToFront();
    Claim(0, ClaimMingGang, 0x22, 0x22, 0x22);
    EXPECT_TRUE(f.Gif2->Visible());
    EXPECT_GT(f.Gif2->StackIndex(), f.MJ_Image(100).StackIndex()) << "above the tiles, as a windowed control";
    EXPECT_EQ(f.Gif2->FileName(), coin);
    EXPECT_TRUE(f.Timer_donghua.Enabled());
    EXPECT_TRUE(Data.CoinAnim);

    // The timer's end hides it; then the file goes away.
    f.Timer_donghua.SetEnabled(false);
    f.Gif2->SetVisible(false);
    QFile::remove(coin);
    // With the file gone this call still shows the control and starts the timer, but it clears
    // CoinAnim. The call after it finds the flag off and does nothing.
    PlayCoinAnimation();
    EXPECT_TRUE(f.Gif2->Visible()) << "shown once more";
    EXPECT_TRUE(f.Timer_donghua.Enabled());
    EXPECT_FALSE(Data.CoinAnim);
    f.Timer_donghua.SetEnabled(false);
    f.Gif2->SetVisible(false);
    PlayCoinAnimation();
    EXPECT_FALSE(f.Gif2->Visible()) << "and never again";
    EXPECT_FALSE(f.Timer_donghua.Enabled());
    SetProgramDirForTest(QCoreApplication::applicationDirPath());
}

JC_BOTH_SCALES(OwnMelds);

} // namespace
} // namespace jc
