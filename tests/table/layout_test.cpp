/*
 * Lays out the main window and compares the places, sizes, pictures, stacking and visibility of
 * its controls with fixed figures. The first three suites run at both table scales: X and Y turn
 * coordinates of the 1024 x 768 design into those of the running layout, and Small() picks between
 * figures that do not simply scale. OnScreen starts the client from a command line on a screen of
 * a given size and checks whatever is placed by the table's centre: pop-ups, discards, the
 * seat-wind draw and the cover around the table. Tests and client code work on the same global
 * state (Data, MainForm(), ButtonPics), so each test sets that state before the call that reads
 * it. Positions that last only for a pause are read through the clock's onSleep hook.
 */
#include <QApplication>
#include <QCursor>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

#include "connection/startup.h"
#include "platform/message_box.h"
#include "play/boards.h"
#include "play/discard_display.h"
#include "play/paopai_form.h"
#include "play/table_input.h"
#include "play/timeout_action.h"
#include "shell/buttons.h"
#include "shell/chat.h"
#include "shell/exit_form.h"
#include "shell/player_card.h"
#include "shell/talk_form.h"
#include "shell/vos_set_form.h"
#include "spectator/side_view.h"
#include "table/ceremonies.h"
#include "table/reset.h"
#include "table_fixture.h"

namespace jc {
namespace {

using test::BothScales;

// Takes left, top, width, height in that order, in pixels of the running layout, so callers scale
// design figures with X and Y first. The comparison allows only float rounding, a few units in the
// last place, and the name tells which control failed, as a mismatch does not stop the test.
void expectBounds(const Control& c, float l, float t, float w, float h, const char* name)
{
    EXPECT_FLOAT_EQ(c.Left(), l) << name;
    EXPECT_FLOAT_EQ(c.Top(), t) << name;
    EXPECT_FLOAT_EQ(c.Width(), w) << name;
    EXPECT_FLOAT_EQ(c.Height(), h) << name;
}

// ---- Seats, buttons and ready marks ----

class SeatsAndButtons : public BothScales {};

// Places scale with the layout, but the sizes of buttons and ready marks do not. At 800 x 600 the
// factor is 0.78125, so button 8 lies at 858 * 0.78125 = 670.3125 and 731 * 0.78125 = 571.09375,
// yet measures a plain 43 x 24; a ready mark is 41 x 49 on both layouts.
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
    // Button 0 has picture 101 on both layouts, which is why its 48 x 30 does not depend on
    // Small(); the other eight switch to a set of smaller pictures.
    const int big[9] = {101, 103, 105, 109, 111, 113, 115, 117, 119};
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
        // The shape alone would accept any bitmap cursor; the hot spot ties the check to this one.
        EXPECT_EQ(b.Widget()->cursor().hotSpot(), QPoint(12, 4));
        EXPECT_EQ(Data.AnNiuLocked[static_cast<size_t>(i)], i == 2);
        EXPECT_FALSE(Data.AnNiuHover[static_cast<size_t>(i)]);
        // A greater stack index is nearer the front, so button 0 lies behind the other eight.
        if (i > 0) {
            EXPECT_GT(b.StackIndex(), f.AnNiu(0).StackIndex());
        }
    }
    if (Small()) {
        EXPECT_FLOAT_EQ(f.AnNiu(8).Left(), 670.3125f);
        EXPECT_FLOAT_EQ(f.AnNiu(8).Top(), 571.09375f);
    }

    const float ok[4][2] = {{460, 630}, {60, 280}, {460, 88}, {900, 280}};
    for (int p = 0; p < 4; ++p)
        expectBounds(f.OK(p), X(ok[p][0]), Y(ok[p][1]), 41, 49, "OK");
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(f.OK(p).Visible()) << p;
    EXPECT_FALSE(Data.SeatDrawPending);
    EXPECT_EQ(f.Tou.Count(), 4);
    EXPECT_EQ(f.AnNiu.Count(), 9);
    EXPECT_EQ(f.OK.Count(), 4);
}

// The seat loop compares the coin captions of seats 1 to 3 with the size read from seat 0, not
// with a number: on the large layout all four agree, on the small one only the other three drop to
// 8.
TEST_P(SeatsAndButtons, CaptionFontsAndSizes)
{
    MainFormWindow& f = MainForm();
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
        EXPECT_FLOAT_EQ(f.Level(p).FontSize(), Small() ? 8 : 10.5f);
        if (p > 0) {
            EXPECT_FLOAT_EQ(f.Cash(p).FontSize(), Small() ? 8 : ownCash);
        }
        EXPECT_EQ(f.Nid(p).ForeColor(), QColor(128, 255, 255));
    }
    // Guards the comparison above: were the own caption set to 8 as well, the small layout would
    // still pass the loop.
    EXPECT_NE(ownCash, 8.0f) << "the own coin caption keeps its own font";
    EXPECT_FLOAT_EQ(f.Location->Width(), 161);
    EXPECT_FLOAT_EQ(f.Location->Height(), 25);
}

// The two ids are replaced before Relayout because the buttons take their pictures, and with them
// their sizes, during the layout. Entry 4 of ButtonPics belongs to button 2, not to button 4.
// Without a picture the design size remains and is scaled, so button 2 is 60 x 30 on the large
// layout and 46.875 x 23.4375 on the small one.
TEST_P(SeatsAndButtons, AButtonWithoutPictureKeepsItsSetSize)
{
    InitPictureIds();
    ButtonPics[0] = QStringLiteral("1500");
    ButtonPics[4] = QStringLiteral("1500");
    Relayout(GetParam(), false);
    MainFormWindow& f = MainForm();
    EXPECT_FALSE(f.AnNiu(0).HasPicture());
    EXPECT_FALSE(f.AnNiu(2).HasPicture());
    EXPECT_FLOAT_EQ(f.AnNiu(0).Width(), X(50));
    EXPECT_FLOAT_EQ(f.AnNiu(0).Height(), Y(30));
    EXPECT_FLOAT_EQ(f.AnNiu(2).Width(), X(60));
    EXPECT_FLOAT_EQ(f.AnNiu(2).Height(), Y(30));
    // The others still get theirs, and the row is placed as usual.
    EXPECT_EQ(f.AnNiu(1).PictureId(), Small() ? 381 : 103);
    // Button 3 keeps its own design place, 788 or 615.625, whatever width its neighbour on the
    // left ended up with.
    EXPECT_FLOAT_EQ(f.AnNiu(3).Left(), X(788));
}

// Gives the suite its parameter values; TEST_P cases have nothing to run with until their suite is
// instantiated.
JC_BOTH_SCALES(SeatsAndButtons);

// ---- Player captions ----

class PlayerLabels : public BothScales {};

TEST_P(PlayerLabels, FractionsOfTheTableArea)
{
    MainFormWindow& f = MainForm();
    // Mind the order of the columns: the fractions are top then left, the pixel values left then
    // top. The fractions apply to the table area, so Nid(0) lies at 1024 * 0.173 = 177.152 and 768
    // * 0.91 = 698.88.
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
        // The small layout is computed from the fractions in double and narrowed to float once,
        // while the large one is compared with written-out values, so a wrong fraction in a row
        // shows up as a difference between the two runs.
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
    // Both layouts are written out because several places are not a plain multiple of 0.78125. The
    // first system line starts 2 pixels higher than scaling gives (541.75, not 543.75) and is 2
    // pixels taller, so it still ends at 553.90625, exactly where the second begins. WebBrowser1
    // stays 2 pixels right of and below Bird on both layouts, an offset that is not scaled.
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
        // Only the start of the row and its top are scaled; the step is the unscaled picture
        // width. The last button thus lies at 358 + 200 = 558 on the large layout and at 279.6875
        // + 200 = 479.6875 on the small one. Picture ids go up by three from button to button:
        // 141, 144, 147, 150, 153.
        expectBounds(op, X(358) + step * i, Y(461), 50, 71, "Operation");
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
        // The tiles, like the dice below, wait at the same unscaled place and size on both
        // layouts.
        expectBounds(img, 136, 120, 41, 57, "MJ_Image");
        EXPECT_FALSE(img.Visible()) << i;
        EXPECT_TRUE(img.Stretch()) << i;
        // The hand shows only once the hover over an own tile switches it on.
        EXPECT_FALSE(img.HandCursor()) << i;
    }
    // From the front: 0, 135, 134, ..., 1, all above the seat controls.
    for (int i = 1; i < 135; ++i)
        EXPECT_EQ(f.MJ_Image(i + 1).StackIndex(), f.MJ_Image(i).StackIndex() + 1) << i;
    // Closes the chain the loop checked from tile 1 up to tile 135: tile 0 comes directly above
    // tile 135 and so is the frontmost.
    EXPECT_EQ(f.MJ_Image(0).StackIndex(), f.MJ_Image(135).StackIndex() + 1);
    // Tile 1 is the lowest of the 136, so a control below it is below them all.
    for (const Control* c : {static_cast<const Control*>(&f.AnNiu(8)), static_cast<const Control*>(&f.Tou(3)),
                             static_cast<const Control*>(&f.Level(3)), static_cast<const Control*>(&f.OK(3))})
        EXPECT_LT(c->StackIndex(), f.MJ_Image(1).StackIndex());

    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(f.SZ_Image(k).PictureId(), 161 + k) << k;
        expectBounds(f.SZ_Image(k), 16, 48, 30, 30, "SZ_Image");
    }
}

JC_BOTH_SCALES(ActionsAndChat);

// ---- The table that the centre and the pop-ups are placed by ----

// Start-up on a screen of the given size, as the lobby starts the client.
class OnScreen : public test::StartupTest, public ::testing::WithParamInterface<QSize> {
protected:
    // The base set-up has to run first, as Load starts the client on what it prepares. The screen
    // size is the test parameter, not the size of the table: 1920 x 1080 gets the 800 x 600 table.
    void SetUp() override
    {
        StartupTest::SetUp();
        Load(QStringLiteral("alice$pw$127.0.0.1$9000$大厅$0$"), GetParam());
    }
    void TearDown() override
    {
        // The message-box area is not part of the fixture object, so it is cleared here, before
        // the base class takes down the table it refers to.
        SetMessageBoxArea(nullptr);
        StartupTest::TearDown();
    }
    // Where the table lies: the whole screen the table was drawn for, or
    // the 800x600 one in the corner of any other.
    QRect Table() const
    {
        const QSize s = GetParam();
        const bool designed = s == QSize(1024, 768) || s == QSize(800, 600);
        return designed ? QRect(QPoint(0, 0), s) : QRect(0, 0, 800, 600);
    }
    // A concealed row of n tiles at position p, each tile image at the
    // given size, as a deal leaves it.
    void Row(int p, int n, float w, float h)
    {
        // Position p uses the images from 20 * p on, so rows of up to 20 tiles never share one:
        // position 2 with five tiles takes images 40 to 44, position 3 takes 60 to 64. Width and
        // height are set as given, without scaling.
        SeatState& s = Data.SeatRec[static_cast<size_t>(p)];
        s.FirstConcealed = 0;
        s.ConcealedCount = static_cast<std::int16_t>(n);
        for (int i = 0; i < n; ++i) {
            TileEntry& e = s.Hand[static_cast<size_t>(i)];
            e.Img = static_cast<std::int16_t>(20 * p + i);
            e.Tile = 0x41;
            MainForm().MJ_Image(e.Img).SetBounds(10, 10, w, h);
        }
    }
};

// The centre of the message box MsgBox shows, or of a plain box of the main
// window shown as the system places it.
QPoint BoxCentre(bool plain)
{
    // The timer is armed before the box opens because showing it blocks until it is closed. The
    // shot then fires inside the box's own event loop, reads the geometry and ends the box with
    // done(0). This needs a real QMessageBox on screen, so the caller removes the message-box
    // handler first.
    QPoint centre;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            centre = box->geometry().center();
            box->done(0);
        }
    });
    if (plain) {
        // Same title, text and button as the MsgBox call below, so that both boxes come out the
        // same size and their centres can be compared.
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("警告"), QStringLiteral("本桌游戏已结束"), QMessageBox::Ok,
                        MainForm().Window());
        box.exec();
    } else {
        MsgBox(QStringLiteral("本桌游戏已结束"), QStringLiteral("警告"));
    }
    return centre;
}

TEST_P(OnScreen, PopUpsStandOverTheTable)
{
    const QRect t = Table();
    // True on the 1920 x 1080 screen too, since the table there is the 800 x 600 one.
    const bool small = Data.ScaleX < 1;
    const auto centredAt = [&](const QSize& size) {
        return t.topLeft() + QPoint((t.width() - size.width()) / 2, (t.height() - size.height()) / 2);
    };
    const auto expectCentred = [&](QWidget* w, const char* name) {
        // One pixel of slack for integer rounding: QRect::center() of a 1024 x 768 table is (511,
        // 383), and a window with an odd size cannot be centred exactly.
        const QPoint d = w->frameGeometry().center() - t.center();
        EXPECT_LE(std::abs(d.x()), 1) << name;
        EXPECT_LE(std::abs(d.y()), 1) << name;
    };

    expectCentred(Score().Window(), "settlement board");
    expectCentred(Hero().Window(), "hand-history board");
    QWidget* pao = Paopai().Window();
    EXPECT_EQ(pao->pos(), centredAt(pao->size())) << "pao dialog";
    ToggleExitDialog();
    QWidget* exit = frmExit().Window();
    EXPECT_EQ(exit->pos(), centredAt(exit->size())) << "exit dialog";

    MainForm_AnNiu_Click(3);
    QWidget* sound = VosSet().Window();
    ASSERT_TRUE(VosSet().Visible());
    EXPECT_EQ(sound->pos(), t.topLeft() + QPoint(static_cast<int>(t.width() - 1.1 * sound->width()),
                                                 static_cast<int>(t.height() - 1.35 * sound->height())))
        << "sound dialog";

    ToggleTalk();
    ASSERT_TRUE(Talk().Visible());
    // The chat window goes by fractions that differ per layout, rounded to the nearest pixel: 0.30
    // * 1024 and 0.66 * 768 give (307, 507), 0.27 * 800 and 0.60 * 600 give (216, 360).
    EXPECT_EQ(Talk().Window()->pos(), QPoint(static_cast<int>(std::lround((small ? 0.27 : 0.30) * t.width())),
                                             static_cast<int>(std::lround((small ? 0.60 : 0.66) * t.height()))))
        << "chat window";

    // Offsets from the table's corner. On the 1024 x 768 table seat 0's card stands at (0, 323),
    // the others at a height of 84 and at 0, 341 and 682 across, the thirds being cut to whole
    // pixels.
    struct Card {
        int seat;
        QPoint at;
    } cards[] = {
        {0, {0, static_cast<int>(std::lround((small ? 0.30 : 0.42) * t.height()))}},
        {1, {0, static_cast<int>(std::lround(0.11 * t.height()))}},
        {2, {t.width() / 3, static_cast<int>(std::lround(0.11 * t.height()))}},
        {3, {2 * t.width() / 3, static_cast<int>(std::lround(0.11 * t.height()))}},
    };
    for (const Card& c : cards) {
        Data.Player[static_cast<size_t>(c.seat)].Nickname = QStringLiteral("x");
        MainForm_Tou_MouseMove(c.seat, 0, 0, 1, 1);
        ASSERT_TRUE(Information().Visible());
        EXPECT_EQ(Information().Window()->pos(), t.topLeft() + c.at) << "player card " << c.seat;
        MainForm_Pic1_MouseMove(0, 0, 300, 300);
    }

    // A message box over the table's centre, to a pixel or two of the size
    // it settles at once shown; on a screen the table fills, where the
    // system puts any box.
    SetMessageBoxHandler(nullptr);
    if (t.size() == GetParam()) {
        EXPECT_EQ(BoxCentre(false), BoxCentre(true));
    } else {
        // On the large screen the table's centre is near (400, 300) and the screen's near (960,
        // 540), so two pixels of slack cannot let a box centred on the screen pass.
        const QPoint d = BoxCentre(false) - t.center();
        EXPECT_LE(std::abs(d.x()), 2) << "message box";
        EXPECT_LE(std::abs(d.y()), 2) << "message box";
    }
}

TEST_P(OnScreen, TheCentreIsTheTables)
{
    MainFormWindow& f = MainForm();
    // Taken from a QRectF to get the true middle, (512, 384) or (400, 300); the integer QRect
    // would give half a pixel less each way.
    const QPointF mid = QRectF(Table()).center();
    const auto expectCentredAt = [&](const Image& img, float w, float h, const char* name) {
        EXPECT_FLOAT_EQ(img.Left(), static_cast<float>(mid.x() - w / 2)) << name;
        EXPECT_FLOAT_EQ(img.Top(), static_cast<float>(mid.y() - h / 2)) << name;
    };
    Data.SeatRec[0].SeatBit = 1;  // bob (2) on the right, carol (4) at the top

    // The seat-wind draw: four lying tiles side by side round the middle.
    Data.TileW[0] = ScaledX(36);
    Data.TileH[0] = ScaledY(50);
    const float tw = Data.TileW[0], th = Data.TileH[0];
    float drawLeft = 0, drawTop = 0;
    // The draw is looked at while it pauses. The hook runs at each pause and overwrites the
    // values, so those of the last one are compared.
    clock.onSleep = [&](double) {
        drawLeft = f.MJ_Image(0).Left();
        drawTop = f.MJ_Image(0).Top();
    };
    ShowSeatWindDraw(0);
    // The block starts two tile widths left of the middle and one tile height above it, rounded to
    // whole pixels.
    EXPECT_FLOAT_EQ(drawLeft, std::nearbyint(static_cast<float>(mid.x()) - 2 * tw));
    EXPECT_FLOAT_EQ(drawTop, std::nearbyint(static_cast<float>(mid.y()) - th));
    // Taken off so that pauses in the discards that follow do not run it.
    clock.onSleep = nullptr;

    // The discards, centred by the size they stood at.
    Row(3, 5, 27, 52);
    // Player 2 sits at position 3, hence the row laid there. A tile of 27 x 52 centred on (512,
    // 384) has its corner at (498.5, 358).
    ShowDiscard(2, 0x41, 0);
    expectCentredAt(f.MJ_Image(Data.LastDiscardImage), 27, 52, "the right seat's discard");
    Row(0, 14, 38, 61);
    Data.ReplySent = true;
    DiscardFromSlot(13);
    expectCentredAt(f.MJ_Image(13), 38, 61, "the own discard");
    // The row is laid afresh because the discard before has already moved image 13. The time-out's
    // discard is centred by the tile size in Data, not by the 38 x 61 the image is given here.
    Row(0, 14, 38, 61);
    TimeoutActDefault();
    expectCentredAt(f.MJ_Image(13), tw, th, "the time-out's discard");

    // The spectator's enlarged discard, seen while it pauses there.
    Data.Spectating = true;
    Data.SpectatorLive = true;
    Row(2, 5, 23, 39);
    float w = 0, h = 0, left = 0, top = 0;
    clock.onSleep = [&](double) {
        // Player 4 sits at position 2, whose five tiles are images 40 to 44; this is the last of
        // them.
        const Image& img = f.MJ_Image(44);
        w = img.Width();
        h = img.Height();
        left = img.Left();
        top = img.Top();
    };
    SideShowDiscard(4, 0x41, 0);
    // Fails if no pause came, as the values read by the hook would still be zero. The enlarged
    // size is measured instead of assumed, and the place is then checked against it.
    EXPECT_GT(w, 0);
    EXPECT_FLOAT_EQ(left, static_cast<float>(mid.x() - w / 2));
    EXPECT_FLOAT_EQ(top, static_cast<float>(mid.y() - h / 2));
}

// A window manager that leaves room for a panel at the foot of the screen
// shrinks the maximised window; the table area keeps its size, and so do the
// centre and the places of the pop-ups.
TEST_P(OnScreen, AWindowShrunkForAPanelMovesNoCentre)
{
    // Both places are taken before the window shrinks; afterwards they must come out unchanged,
    // which fails if either is worked out from the window's current height.
    const QPointF tile = CentredOnTable(38, 61);
    const QPoint dialog = PopUpCentredOnTable(QSize(320, 180));
    MainForm().Window()->resize(GetParam() - QSize(0, 40));
    EXPECT_EQ(TableRect(), QRectF(Table()));
    EXPECT_EQ(CentredOnTable(38, 61), tile);
    EXPECT_EQ(PopUpCentredOnTable(QSize(320, 180)), dialog);
}

TEST_P(OnScreen, WhatLiesBeyondTheTableIsCoveredAndLetsThePointerThrough)
{
    MainFormWindow& f = MainForm();
    const QWidget* cover = f.Cover();
    if (Table().size() == GetParam()) {
        EXPECT_EQ(cover, nullptr);
        return;
    }
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->isVisibleTo(f.Window()));
    // The mask leaves the table itself open: at 1920 x 1080 the cover is an L of 1120 pixels to
    // the right of the table and 480 below it.
    EXPECT_EQ(cover->mask(), QRegion(f.Window()->rect()).subtracted(QRegion(Table())));
    EXPECT_TRUE(cover->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Above the table area, so a control laid past the table's edge is cut there.
    const QObjectList& layers = f.Window()->children();
    // Qt keeps child widgets in stacking order, the later ones on top, so the greater index means
    // that the cover lies above the table picture.
    EXPECT_GT(layers.indexOf(const_cast<QWidget*>(cover)), layers.indexOf(f.Pic1->Widget()));
}

INSTANTIATE_TEST_SUITE_P(, OnScreen, ::testing::Values(QSize(1024, 768), QSize(800, 600), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // size is spelled as in At1920x1080.
                             return "At" + std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace
} // namespace jc
