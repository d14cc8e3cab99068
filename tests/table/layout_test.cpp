/*
 * Checks where the layout puts the main form's controls, how large they are, which pictures they
 * show and how they are stacked. Each suite runs at both scales: X() and Y() turn 1024 x 768
 * design values into the current scale, and Small() picks values of the 800 x 600 layout that
 * don't follow from scaling. The fixture has laid the table out before a test begins, so most
 * tests only read. A test that changes picture ids has to lay out again itself.
 */
#include <QCursor>
#include <gtest/gtest.h>

#include "table_fixture.h"

namespace jc {
namespace {

using test::BothScales;

// A failure is reported from inside this helper, so the name is what tells the controls apart.
void expectBounds(const Control& c, float l, float t, float w, float h, const char* name)
{
    EXPECT_FLOAT_EQ(c.Left(), l) << name;
    EXPECT_FLOAT_EQ(c.Top(), t) << name;
    EXPECT_FLOAT_EQ(c.Width(), w) << name;
    EXPECT_FLOAT_EQ(c.Height(), h) << name;
}

// ---- Seats, buttons and ready marks ----

class SeatsAndButtons : public BothScales {};

TEST_P(SeatsAndButtons, PortraitsButtonsAndReadyMarks)
{
    MainFormWindow& f = MainForm();
    const float tou[4][4] = {{10, 668, 85, 90}, {7, 15, 70, 62}, {350, 15, 70, 62}, {693, 15, 70, 62}};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        expectBounds(f.Tou(p), X(tou[p][0]), Y(tou[p][1]), X(tou[p][2]), Y(tou[p][3]), "Tou");
        EXPECT_TRUE(f.Tou(p).Visible());
        EXPECT_FALSE(f.Tou(p).HasPicture());
    }

    const float button[9][2] = {{573, 730}, {648, 699}, {718, 699}, {788, 699}, {858, 699},
                                {648, 731}, {718, 731}, {788, 731}, {858, 731}};
    const int big[9] = {101, 103, 105, 109, 111, 113, 115, 117, 119};
    // The small layout has its own button pictures, except for button 0, which shows 101 on both
    // and so measures 48 x 30 on both.
    const int small[9] = {101, 381, 383, 387, 389, 391, 393, 395, 397};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const Image& b = f.AnNiu(i);
        // The buttons take the size of their pictures.
        const float w = i == 0 ? 48 : Small() ? 43 : 55;
        const float h = i == 0 ? 30 : Small() ? 24 : 31;
        expectBounds(b, X(button[i][0]), Y(button[i][1]), w, h, "AnNiu");
        EXPECT_EQ(b.PictureId(), Small() ? small[i] : big[i]);
        EXPECT_TRUE(b.Visible());
        EXPECT_TRUE(b.HandCursor());
        // The pointing hand stored with the window, not the toolkit's own.
        EXPECT_EQ(b.Widget()->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(b.Widget()->cursor().hotSpot(), QPoint(12, 4));
        // Button 2 alone starts locked.
        EXPECT_EQ(Data.AnNiuLocked[static_cast<size_t>(i)], i == 2);
        EXPECT_FALSE(Data.AnNiuHover[static_cast<size_t>(i)]);
        if (i > 0) {
            EXPECT_GT(b.StackIndex(), f.AnNiu(0).StackIndex());
        }
    }
    // Plain numbers next to the computed ones, so that an error in X() or Y() can't hide: 858 x
    // 0.78125 = 670.3125.
    if (Small()) {
        EXPECT_FLOAT_EQ(f.AnNiu(8).Left(), 670.3125f);
        EXPECT_FLOAT_EQ(f.AnNiu(8).Top(), 571.09375f);
    }

    const float ok[4][2] = {{460, 630}, {60, 280}, {460, 88}, {900, 280}};
    // The place of a ready mark scales, its 41 x 49 size does not.
    for (int p = 0; p < 4; ++p)
        expectBounds(f.OK(p), X(ok[p][0]), Y(ok[p][1]), 41, 49, "OK");
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(f.OK(p).Visible()) << p;
    EXPECT_FALSE(Data.SeatDrawPending);
    EXPECT_EQ(f.Tou.Count(), 4);
    EXPECT_EQ(f.AnNiu.Count(), 9);
    EXPECT_EQ(f.OK.Count(), 4);
}

TEST_P(SeatsAndButtons, CaptionFontsAndSizes)
{
    MainFormWindow& f = MainForm();
    // Read from the form, not written as a number: at full size the other seats' coin captions
    // must match whatever font size the own one has.
    const float ownCash = f.Cash(0).FontSize();
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(f.Nid(p).Visible());
        EXPECT_TRUE(f.Cash(p).Visible());
        EXPECT_TRUE(f.Level(p).Visible());
        EXPECT_FLOAT_EQ(f.Nid(p).Width(), 161);
        EXPECT_FLOAT_EQ(f.Nid(p).Height(), 25);
        EXPECT_FLOAT_EQ(f.Cash(p).Height(), 17);
        EXPECT_FLOAT_EQ(f.Level(p).Width(), 161);
        EXPECT_FLOAT_EQ(f.Level(p).Height(), 17);
        // The size is switched, not scaled; 10.5 scaled would be about 8.2.
        EXPECT_FLOAT_EQ(f.Level(p).FontSize(), Small() ? 8 : 10.5f);
        if (p > 0) {
            EXPECT_FLOAT_EQ(f.Cash(p).FontSize(), Small() ? 8 : ownCash);
        }
        EXPECT_EQ(f.Nid(p).ForeColor(), QColor(128, 255, 255));
    }
    // In the small layout the other coin captions go to 8, so this shows that the own one did not
    // go with them.
    EXPECT_NE(ownCash, 8.0f) << "the own coin caption keeps its own font";
    EXPECT_FLOAT_EQ(f.Location->Width(), 161);
    EXPECT_FLOAT_EQ(f.Location->Height(), 25);
}

TEST_P(SeatsAndButtons, AButtonWithoutPictureKeepsItsSetSize)
{
    // Entries 0 and 4 belong to buttons 0 and 2. They must be changed before the new layout, which
    // is what reads them; no picture is found under the id put there.
    InitPictureIds();
    ButtonPics[0] = QStringLiteral("1500");
    ButtonPics[4] = QStringLiteral("1500");
    Relayout(GetParam(), false);
    MainFormWindow& f = MainForm();
    EXPECT_FALSE(f.AnNiu(0).HasPicture());
    EXPECT_FALSE(f.AnNiu(2).HasPicture());
    // Without a picture the size set for the button stays. It scales with the layout, unlike the
    // picture sizes.
    EXPECT_FLOAT_EQ(f.AnNiu(0).Width(), X(50));
    EXPECT_FLOAT_EQ(f.AnNiu(0).Height(), Y(30));
    EXPECT_FLOAT_EQ(f.AnNiu(2).Width(), X(60));
    EXPECT_FLOAT_EQ(f.AnNiu(2).Height(), Y(30));
    // The others still get theirs, and the row is placed as usual.
    EXPECT_EQ(f.AnNiu(1).PictureId(), Small() ? 381 : 103);
    // The place does not depend on the width of the button before it, so a missing picture shifts
    // nothing.
    EXPECT_FLOAT_EQ(f.AnNiu(3).Left(), X(788));
}

JC_BOTH_SCALES(SeatsAndButtons);

// ---- Player captions ----

class PlayerLabels : public BothScales {};

TEST_P(PlayerLabels, FractionsOfTheTableArea)
{
    MainFormWindow& f = MainForm();
    struct Row {
        Control* c;
        const char* name;
        double t, l;
        float left1024, top1024;
    } rows[] = {
        {&f.Nid(0), "Nid(0)", 0.91, 0.173, 177.152f, 698.88f},
        {&f.Cash(0), "Cash(0)", 0.941, 0.173, 177.152f, 722.688f},
        {&f.Level(0), "Level(0)", 0.968, 0.173, 177.152f, 743.424f},
        {&f.Nid(1), "Nid(1)", 0.02, 0.163, 166.912f, 15.36f},
        {&f.Cash(1), "Cash(1)", 0.055, 0.163, 166.912f, 42.24f},
        {&f.Level(1), "Level(1)", 0.08, 0.163, 166.912f, 61.44f},
        {&f.Nid(2), "Nid(2)", 0.02, 0.5, 512, 15.36f},
        {&f.Cash(2), "Cash(2)", 0.055, 0.5, 512, 42.24f},
        {&f.Level(2), "Level(2)", 0.08, 0.5, 512, 61.44f},
        {&f.Nid(3), "Nid(3)", 0.02, 0.83, 849.92f, 15.36f},
        {&f.Cash(3), "Cash(3)", 0.055, 0.83, 849.92f, 42.24f},
        {&f.Level(3), "Level(3)", 0.08, 0.83, 849.92f, 61.44f},
        {f.Location.get(), "Location", 0.87, 0.742, 759.808f, 668.16f},
    };
    for (const Row& r : rows) {
        // The captions are placed by fractions of the area, 800 x 600 here: Nid(0) stands at 0.173
        // x 800 = 138.4. The product is formed in double and narrowed once at the end.
        const float left = Small() ? static_cast<float>(800.0 * r.l) : r.left1024;
        const float top = Small() ? static_cast<float>(600.0 * r.t) : r.top1024;
        EXPECT_FLOAT_EQ(r.c->Left(), left) << r.name;
        EXPECT_FLOAT_EQ(r.c->Top(), top) << r.name;
    }
    if (Small()) {
        EXPECT_FLOAT_EQ(f.Nid(2).Left(), 400);
        EXPECT_FLOAT_EQ(f.Nid(2).Top(), 12);
        EXPECT_FLOAT_EQ(f.Location->Left(), 593.6f);
        EXPECT_FLOAT_EQ(f.Location->Top(), 522);
    }
}

JC_BOTH_SCALES(PlayerLabels);

// ---- Clock, claim buttons, tiles, dice and lists ----

class ActionsAndChat : public BothScales {};

TEST_P(ActionsAndChat, ResultsTable)
{
    MainFormWindow& f = MainForm();
    // Both layouts are written out because the small one is not simply the big one scaled.
    // Time_Img stands at left 6, which would scale to 4.6875, but its place is 8. WebBrowser1
    // stays 2 pixels right of and below Bird on both.
    struct Row {
        const Control* c;
        const char* name;
        float big[4], small[4];
        bool visible;
    } rows[] = {
        {f.Time_Img.get(), "Time_Img", {6, 227, 81, 38}, {8, 224.8125f, 63.28125f, 29.6875f}, false},
        {f.Number.get(), "Number", {54, 232, 24, 24}, {47.5f, 228.71875f, 18.75f, 18.75f}, false},
        {&f.Sysmsg(0), "Sysmsg(0)", {312, 696, 281, 13}, {243.75f, 541.75f, 219.53125f, 12.15625f}, true},
        {&f.Sysmsg(1), "Sysmsg(1)", {312, 709, 281, 13}, {243.75f, 553.90625f, 219.53125f, 12.15625f}, true},
        {f.Lbchat.get(), "Lbchat", {594, 694, 25, 33}, {464.0625f, 542.1875f, 19.53125f, 25.78125f}, true},
        {f.Chat.get(), "Chat", {312, 732, 250, 33}, {243.75f, 571.875f, 195.3125f, 25.78125f}, true},
        {f.Bird.get(), "Bird", {936, 680, 82, 80}, {731.25f, 531.25f, 64.0625f, 62.5f}, true},
        {f.WebBrowser1.get(), "WebBrowser1", {938, 682, 82, 80}, {733.25f, 533.25f, 64.0625f, 62.5f}, false},
    };
    for (const Row& r : rows) {
        const float* e = Small() ? r.small : r.big;
        expectBounds(*r.c, e[0], e[1], e[2], e[3], r.name);
        EXPECT_EQ(r.c->Visible(), r.visible) << r.name;
    }
    EXPECT_FLOAT_EQ(f.Number->FontSize(), Small() ? 12 : 18);
    EXPECT_FALSE(f.ZhiNan->Visible());
}

TEST_P(ActionsAndChat, ClaimButtonsInARowWithTheirIdlePictures)
{
    MainFormWindow& f = MainForm();
    ASSERT_EQ(f.Operation.Count(), 5);
    // Button 0 (chi) now has a picture too, so it takes that picture's 50 x 71
    // on both layouts and the row is spaced by it.
    const float step = f.Operation(0).Width();
    EXPECT_FLOAT_EQ(step, 50);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Image& op = f.Operation(i);
        // The start of the row scales but the step is the unscaled picture width. Button 4 is thus
        // at 358 + 200 = 558 on the big layout and at 279.6875 + 200 = 479.6875 on the small one.
        expectBounds(op, X(358) + step * i, Y(461), 50, 71, "Operation");
        // Each button's pictures lie three ids after those of the button before, so button 4 idles
        // on 153.
        EXPECT_EQ(op.PictureId(), 141 + 3 * i);
        EXPECT_FALSE(op.Visible());
        EXPECT_FALSE(op.Enabled());
        EXPECT_TRUE(op.HandCursor());
    }
    if (Small()) {
        EXPECT_FLOAT_EQ(f.Operation(0).Left(), 279.6875f);
    } else {
        EXPECT_FLOAT_EQ(f.Operation(4).Left(), 558);
    }
}

TEST_P(ActionsAndChat, TileImagesAndDiceStore)
{
    MainFormWindow& f = MainForm();
    ASSERT_EQ(f.MJ_Image.Count(), 136);
    ASSERT_EQ(f.SZ_Image.Count(), 16);
    for (int i = 0; i < 136; ++i) {
        const Image& img = f.MJ_Image(i);
        // All tiles start on the same spot with the same unscaled size; they get their places in
        // the walls from ResetTable.
        expectBounds(img, 136, 120, 41, 57, "MJ_Image");
        EXPECT_FALSE(img.Visible()) << i;
        EXPECT_TRUE(img.Stretch()) << i;
        // The hand shows only once the hover over an own tile switches it on.
        EXPECT_FALSE(img.HandCursor()) << i;
    }
    // From the front: 0, 135, 134, ..., 1, all above the seat controls.
    for (int i = 1; i < 135; ++i)
        EXPECT_EQ(f.MJ_Image(i + 1).StackIndex(), f.MJ_Image(i).StackIndex() + 1) << i;
    // Image 0 comes straight after 135 in the stack, which closes the chain begun at image 1.
    EXPECT_EQ(f.MJ_Image(0).StackIndex(), f.MJ_Image(135).StackIndex() + 1);
    // The casts give the list one element type, since the controls are of different classes.
    for (const Control* c : {static_cast<const Control*>(&f.AnNiu(8)), static_cast<const Control*>(&f.Tou(3)),
                             static_cast<const Control*>(&f.Level(3)), static_cast<const Control*>(&f.OK(3))})
        EXPECT_LT(c->StackIndex(), f.MJ_Image(1).StackIndex());

    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(f.SZ_Image(k).PictureId(), 161 + k) << k;
        // The dice store keeps its place and size on both layouts.
        expectBounds(f.SZ_Image(k), 16, 48, 30, 30, "SZ_Image");
    }
}

JC_BOTH_SCALES(ActionsAndChat);

} // namespace
} // namespace jc
