#include <gtest/gtest.h>

#include "play/boards.h"
#include "play/deal.h"
#include "spectator/side_melds.h"
#include "spectator/side_view.h"
#include "spectator/spectator_fixture.h"

namespace jc {
namespace {

using test::Deliver;

// A hand watched from its start: every seat dealt four tiles, then a discard
// of the top seat (position 2) that the claims below take.
class SideClaim : public test::SpectatorTable {
protected:
    void SetUp() override
    {
        SpectatorTable::SetUp();
        SeatTable();
        StartHand();
        for (int p = 0; p < 4; ++p)
            Deal(p, {0x23, 0x23, 0x24, 0x25});
        Data.SpectatorLive = false;
    }
    SeatState& Seat(int p) const { return Data.SeatRec[static_cast<size_t>(p)]; }
    // A discard of position from; returns its image.
    int Give(int from, int tile)
    {
        Seat(from).ConcealedCount++;
        SeatState& s = Seat(from);
        s.Hand[static_cast<size_t>(s.FirstConcealed + s.ConcealedCount - 1)].Img =
            static_cast<std::int16_t>(120 + from);
        Discard(from, tile);
        return Data.LastDiscardImage;
    }
};

// A claim of the watched seat, or any claim before the view is live, is laid
// at once: no bubble, no word, no pause.
TEST_P(SideClaim, AWatchedPengIsLaidAtOnceWithItsFaces)
{
    Data.SpectatorLive = true;
    const int discard = Give(2, 0x23);
    const std::int16_t riverX = Data.LastDiscardX;
    const int a = Seat(0).Hand[4].Img, b = Seat(0).Hand[5].Img;
    const double before = watch.slept;
    Claim(0, ClaimPeng, {0x23, 0x23, 0x23});
    EXPECT_DOUBLE_EQ(watch.slept, before);
    EXPECT_FALSE(MainForm().Words->Visible());
    const SeatState& s = Seat(0);
    const int imgs[3] = {a, b, discard};
    for (int k = 0; k < 3; ++k) {
        const TileEntry& e = s.Hand[static_cast<size_t>(1 + k)];
        EXPECT_EQ(e.Img, imgs[k]);
        EXPECT_EQ(e.SlotKind, SlotPeng);
        EXPECT_EQ(e.Tile, 0x23);
        const Image& im = Img(e.Img);
        EXPECT_EQ(im.PictureId(), Face(0, 0x23));
        EXPECT_FLOAT_EQ(im.Left(), s.HandX + (1 + k) * (R(45) - 2 * S()));
        EXPECT_FLOAT_EQ(im.Width(), R(45));
    }
    EXPECT_EQ(s.MeldEnd, 6);
    EXPECT_EQ(s.FirstConcealed, 7);
    EXPECT_EQ(s.ConcealedCount, 2);
    // The claimed tile left its river: the next discard lies in its place.
    EXPECT_EQ(Seat(2).RiverX, riverX);
}

TEST_P(SideClaim, AnotherSeatsClaimIsAnnouncedForTwoSecondsOnceLive)
{
    Data.SpectatorLive = true;
    Data.ActionSoundOn = false;
    MainFormWindow& f = MainForm();
    bool bubbleShown = false;
    int word = -2;
    watch.onSleep = [&](double s) {
        if (s == 2.0) {
            bubbleShown = f.Speak(2).Visible() && f.Words->Visible();
            word = f.Words->PictureId();
        }
    };
    Give(2, 0x23);
    const double before = watch.slept;
    Claim(3, ClaimPeng, {0x23, 0x23, 0x23});
    EXPECT_DOUBLE_EQ(watch.slept - before, 2.0);
    EXPECT_TRUE(bubbleShown);
    EXPECT_EQ(word, 184);
    EXPECT_FLOAT_EQ(f.Speak(2).Left(), 936 * S());
    EXPECT_FALSE(f.Speak(2).Visible());
    EXPECT_FALSE(f.Words->Visible());
    // The chi shows its own word.
    Give(0, 0x26);
    Claim(3, ClaimChi, {0x24, 0x25, 0x26});
    EXPECT_EQ(word, WordPics[0].toInt());
    // A kind without an entry pauses too, with no bubble.
    bubbleShown = true;
    Claim(1, 1, {0, 0, 0});
    EXPECT_FALSE(bubbleShown);
}

TEST_P(SideClaim, AnnouncementsByKind)
{
    Data.WildTile = 0x26;
    struct Case {
        int kind, t2, word;
        const char* voice;
    };
    for (Case c : {Case{ClaimChi, 0x23, 0, "01"}, Case{ClaimPeng, 0x23, 1, "02"}, Case{ClaimMingGang, 0x23, 2, "03"},
                   Case{ClaimAnGang, 0x23, 3, "06"}, Case{ClaimAddGang, 0x15, 4, "04"},
                   Case{ClaimAddGang, 0x26, 5, "05"}, Case{ClaimAddGang, 0x23, 6, "03"},
                   Case{ClaimWin, 0x23, 7, "09"}, Case{1, 0, -1, ""}}) {
        const ClaimAnnouncement a = SideAnnouncement(c.kind, c.t2);
        EXPECT_EQ(a.word, c.word) << c.kind;
        EXPECT_EQ(a.voice, QString::fromLatin1(c.voice)) << c.kind;
    }
}

// Before the view is live a chi of the top seat is laid at once; its
// discard's giver at position 3 loses it from the right river's count.
TEST_P(SideClaim, AChiBeforeLiveTakesTheDiscardOutOfTheRightRiver)
{
    Give(3, 0x26);
    ASSERT_EQ(Data.RightDiscardCount, 1);
    const double before = watch.slept;
    Claim(2, ClaimChi, {0x24, 0x25, 0x26});
    EXPECT_DOUBLE_EQ(watch.slept, before);
    EXPECT_EQ(Data.RightDiscardCount, 0);
    const SeatState& s = Seat(2);
    EXPECT_EQ(s.Hand[4].Img, Data.LastDiscardImage);
    EXPECT_EQ(Img(s.Hand[4].Img).PictureId(), Face(2, 0x26));
    EXPECT_FLOAT_EQ(Img(s.Hand[2].Img).Left(), s.HandX - 2 * R(34));
    // The old run's third tile now ends the run, standing at its place.
    EXPECT_EQ(s.FirstConcealed, 7);
    EXPECT_EQ(s.ConcealedCount, 2);
    SetTileSizes(HandTileSize);
    EXPECT_FLOAT_EQ(SlotImg(2, 8).Left(), s.HandX - 8 * R(36));
}

TEST_P(SideClaim, ASecondMeldOfTheLeftSeatLiesBelowTheFirst)
{
    Give(2, 0x23);
    Claim(1, ClaimPeng, {0x23, 0x23, 0x23});
    Seat(1).ConcealedCount = 4;
    Give(2, 0x24);
    Claim(1, ClaimPeng, {0x24, 0x24, 0x24});
    const SeatState& s = Seat(1);
    for (int slot = 5; slot <= 7; ++slot)
        EXPECT_FLOAT_EQ(SlotImg(1, slot).Top(), s.HandY + slot * (R(35) - 17 * S()));
    if (S() == 1.0f) {
        EXPECT_FLOAT_EQ(SlotImg(1, 5).Top(), 282);
        EXPECT_FLOAT_EQ(SlotImg(1, 7).Top(), 318);
    }
    EXPECT_EQ(s.FirstConcealed, 10);
}

// The kongs go into the kong table as the own game books them, so the
// settlement names their tiles.
TEST_P(SideClaim, AKongOfADiscardRaisesItsFourthTileAndIsBooked)
{
    const int discard = Give(3, 0x23);
    Seat(1).ConcealedCount = 4;
    Claim(1, ClaimMingGang, {0x23, 0x23, 0x23});
    const SeatState& s = Seat(1);
    EXPECT_FALSE(Data.DrawFromFront);
    EXPECT_EQ(Data.RightDiscardCount, 0);
    for (int slot = 2; slot <= 4; ++slot)
        EXPECT_EQ(SlotImg(1, slot).PictureId(), Face(1, 0x23));
    const Image& fourth = Img(discard);
    EXPECT_FLOAT_EQ(fourth.Top(), SlotImg(1, 3).Top() - 18 * S());
    EXPECT_FLOAT_EQ(fourth.Left(), SlotImg(1, 3).Left());
    EXPECT_GT(fourth.StackIndex(), SlotImg(1, 3).StackIndex());
    EXPECT_EQ(s.ConcealedCount, 1);
    EXPECT_EQ(s.MeldEnd, 7);
    const auto& gangs = Data.GangTable[1];
    EXPECT_EQ(gangs[GangRow(GangOfDiscard, 0)], 1);
    EXPECT_EQ(gangs[GangRow(GangOfDiscard, 1)], 3);
    EXPECT_EQ(gangs[GangRow(GangOfDiscard, 2)], 2);
    // The next single tile comes from the back.
    const int back = Data.WallBack;
    Draw(1);
    EXPECT_EQ(SlotImg(1, s.FirstConcealed + s.ConcealedCount - 1).Left(), Img(back).Left());
    EXPECT_TRUE(Data.DrawFromFront);
}

TEST_P(SideClaim, AConcealedKongShowsBacksButTheWatchedOneShowsItsFourthFace)
{
    Draw(2);
    const int last = Seat(2).Hand[8].Img;
    Claim(2, ClaimAnGang, {0x23, 0x23, 0x23});
    const SeatState& s = Seat(2);
    EXPECT_EQ(Data.LastDiscardImage, last);
    for (int slot = 2; slot <= 4; ++slot)
        EXPECT_EQ(SlotImg(2, slot).PictureId(), Res(80));
    EXPECT_EQ(Img(last).PictureId(), Res(80));
    EXPECT_FLOAT_EQ(Img(last).Left(), s.HandX - 3 * R(34));
    EXPECT_EQ(s.ConcealedCount, 1);
    EXPECT_EQ(Data.GangTable[2][GangRow(GangConcealed, 0)], 1);

    Draw(0, 0x23);
    Claim(0, ClaimAnGang, {0x23, 0x23, 0x23});
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(SlotImg(0, slot).PictureId(), Res(8));
    EXPECT_EQ(Img(Data.LastDiscardImage).PictureId(), Face(0, 0x23));
}

TEST_P(SideClaim, RedDragonsAndWildTilesGoOnTheirPiles)
{
    Data.WildTile = 0x15;
    SeatState& s = Seat(3);
    const int first = s.Hand[7].Img;
    Claim(3, ClaimAddGang, {0, 0, 0x15});
    EXPECT_EQ(s.RedKongCount, 1);
    EXPECT_EQ(s.WildKongCount, 0) << "the red dragon wins over the wild tile";
    EXPECT_EQ(s.Hand[0].Img, first);
    EXPECT_EQ(Data.SpecialKongImg[3][0], first);
    EXPECT_FLOAT_EQ(Img(first).Left(), s.HandX - 10 * S());
    EXPECT_EQ(Img(first).PictureId(), Face(3, 0x15));
    const int second = s.Hand[6].Img;
    Claim(3, ClaimAddGang, {0, 0, 0x15});
    EXPECT_EQ(s.Hand[0].Img, first);
    EXPECT_FLOAT_EQ(Img(second).Top(), Img(first).Top() - 18 * S());
    EXPECT_EQ(s.ConcealedCount, 2);
    EXPECT_EQ(Data.GangTable[3][GangRow(GangAdded, 0)], 2);

    Data.WildTile = 0x25;
    Claim(1, ClaimAddGang, {0, 0, 0x25});
    EXPECT_EQ(Seat(1).WildKongCount, 1);
    EXPECT_FLOAT_EQ(Img(Data.SpecialKongImg[1][4]).Left(), Seat(1).HandX - 5 * S());
}

TEST_P(SideClaim, AnAddedKongLiesOnItsPengOrStaysInTheRow)
{
    Give(2, 0x23);
    Claim(0, ClaimPeng, {0x23, 0x23, 0x23});
    Draw(0, 0x23);
    const int added = Seat(0).Hand[9].Img;
    Claim(0, ClaimAddGang, {0, 0, 0x23});
    const SeatState& s = Seat(0);
    EXPECT_FLOAT_EQ(Img(added).Left(), s.HandX + 2 * (R(45) - 2 * S()));
    EXPECT_FLOAT_EQ(Img(added).Top(), s.HandY - 18 * S());
    EXPECT_EQ(Img(added).PictureId(), Face(0, 0x23));
    // No wild tile yet: a tile that matches no peng stays where it lay.
    Data.WildTile = -1;
    const int stray = Seat(0).Hand[8].Img;
    const float left = Img(stray).Left();
    const int picture = Img(stray).PictureId();
    Claim(0, ClaimAddGang, {0, 0, 0x26});
    EXPECT_FLOAT_EQ(Img(stray).Left(), left);
    EXPECT_EQ(Img(stray).PictureId(), picture);
    EXPECT_FLOAT_EQ(Img(stray).Width(), R(45));
    EXPECT_EQ(s.ConcealedCount, 1);
}

TEST_P(SideClaim, OnlyTheFirstWinMarksTheBoard)
{
    Claim(2, ClaimWin, {0, 0, 0});
    ScoreForm& score = Score();
    EXPECT_EQ(Data.WinnerPos, 2);
    EXPECT_EQ(score.ID(2).ForeColorNumber(), 0xFF);
    EXPECT_EQ(score.ID(1).ForeColorNumber(), 0xFF00);
    Claim(1, ClaimWin, {0, 0, 0});
    EXPECT_EQ(Data.WinnerPos, 2);
    EXPECT_EQ(score.ID(1).ForeColorNumber(), 0xFF00);
}

// The closing steps restack the side hands and the left seat's piles.
TEST_P(SideClaim, TheClosingStepsRestackTheSideHands)
{
    Give(2, 0x26);
    Claim(3, ClaimChi, {0x24, 0x25, 0x26});
    const SeatState& r = Seat(3);
    EXPECT_GT(SlotImg(3, r.FirstConcealed).StackIndex(), SlotImg(3, r.FirstConcealed + 1).StackIndex());

    Data.WildTile = 0x25;
    SeatState& l = Seat(1);
    int next = 100;
    for (int t : {0x25, 0x15, 0x25, 0x15, 0x15}) {
        l.ConcealedCount++;
        l.Hand[static_cast<size_t>(l.FirstConcealed + l.ConcealedCount - 1)].Img = static_cast<std::int16_t>(next++);
        Claim(1, ClaimAddGang, {0, 0, t});
    }
    ASSERT_EQ(l.WildKongCount, 2);
    ASSERT_EQ(l.RedKongCount, 3);
    auto stack = [](int k) { return MainForm().MJ_Image(Data.SpecialKongImg[1][static_cast<size_t>(k)]).StackIndex(); };
    EXPECT_GT(stack(5), stack(0));
    EXPECT_GT(stack(2), stack(5)) << "the red dragon above the wild tiles comes to the front";
    EXPECT_LT(stack(0), stack(4));
    EXPECT_LT(stack(1), stack(4));
}

// The watched hand's claimed tiles are found wherever they stand, shown or
// not, and the rest closes up by whole tile widths: its slots keep the tiles
// the player holds. A hidden hand's tiles stay backs.
TEST_P(SideClaim, TheWatchedHandGivesItsClaimedTilesShownOrNot)
{
    ShownThenHidden([&](bool visible) {
        SeatState& s = Seat(0);
        const float tw = R(48);
        // 0x23 0x23 0x24 0x25 in slots 4..7; the chi takes 0x24 and 0x25.
        const int keep0 = s.Hand[4].Img, keep1 = s.Hand[5].Img;
        const float left0 = Img(keep0).Left();
        Give(3, 0x26);
        Claim(0, ClaimChi, {0x24, 0x25, 0x26});
        EXPECT_EQ(s.Hand[1].Tile, 0x24);
        EXPECT_EQ(s.Hand[2].Tile, 0x25);
        EXPECT_EQ(s.Hand[3].Tile, 0x26);
        EXPECT_EQ(s.Hand[1].SlotKind, SlotChi);
        EXPECT_EQ(Img(s.Hand[1].Img).PictureId(), Face(0, 0x24));
        EXPECT_EQ(s.Hand[7].Img, keep0);
        EXPECT_EQ(s.Hand[8].Img, keep1);
        EXPECT_EQ(s.Hand[8].Tile, 0x23);
        EXPECT_FLOAT_EQ(Img(keep0).Left(), left0 + 3 * tw);
        if (!visible) {
            EXPECT_EQ(Img(keep0).PictureId(), Res(7));
        }
        EXPECT_EQ(Data.TileW[0], R(45)) << "the meld size is used for the meld";

        // A concealed kong in the middle of the run: before it 3 widths right,
        // after it one to the left, each moved once.
        for (int k = 0; k < 6; ++k)
            Draw(0, k < 4 ? 0x17 : 0x88);
        ASSERT_EQ(s.ConcealedCount, 8);
        const int before = s.Hand[7].Img, after = s.Hand[13].Img;
        const float lb = Img(before).Left(), la = Img(after).Left();
        Claim(0, ClaimAnGang, {0x17, 0x17, 0x17});
        EXPECT_EQ(s.Hand[10].Img, before);
        EXPECT_FLOAT_EQ(Img(before).Left(), lb + 3 * tw);
        EXPECT_FLOAT_EQ(Img(after).Left(), la - tw);
        EXPECT_EQ(s.ConcealedCount, 4);
        EXPECT_EQ(Data.TileW[0], R(45));
        // The run left is the tiles the player holds, in their order.
        std::vector<int> held;
        for (int k = s.FirstConcealed; k < s.FirstConcealed + s.ConcealedCount; ++k)
            held.push_back(s.Hand[static_cast<size_t>(k)].Tile);
        EXPECT_EQ(held, (std::vector<int>{0x23, 0x23, 0x88, 0x88}));

        // Tiles the hand does not hold: the claim still shows, from the run's end.
        EXPECT_FALSE(Ends([&] { Claim(0, ClaimPeng, {0x49, 0x49, 0x49}); }));
        EXPECT_EQ(s.Hand[7].Tile, 0x49);
        EXPECT_EQ(s.ConcealedCount, 2);
    });
}

TEST_P(SideClaim, WatchedMeldRoutinesCloseTheRun)
{
    SeatState& s = Seat(0);
    // Run 4..7: 0x23 0x23 0x24 0x25; the added-kong tile is the last one.
    Data.Player[0].HandVisible = 1;
    const int last = s.Hand[7].Img;
    const float left = Img(s.Hand[5].Img).Left();
    s.ConcealedCount = 3;
    SideMeldAddGang(0x25);
    EXPECT_EQ(s.Hand[s.MeldEnd - 2].Img, last);
    EXPECT_EQ(s.Hand[s.MeldEnd - 2].SlotKind, SlotAddedKong);
    EXPECT_FLOAT_EQ(Img(s.Hand[5].Img).Left(), left);
    EXPECT_EQ(Data.TileW[0], R(48));
    EXPECT_EQ(Data.TileH[0], R(78));
    EXPECT_EQ(PickRunSlots(4, 4, {0x24, 0x24}), (std::vector<int>{6, 7}));
    EXPECT_EQ(PickRunSlots(4, 1, {0x24, 0x24}), (std::vector<int>{4, -1}));
}

JC_SPECTATOR_SCALES(SideClaim);

} // namespace
} // namespace jc
