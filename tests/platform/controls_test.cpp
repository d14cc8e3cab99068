/*
 * Checks the form controls by building them on a plain QWidget, changing them through their own
 * interface and reading back both the stored values and the state of the Qt widget underneath.
 * Each test gets a fresh container from the fixture; the controls are locals of the test body, so
 * they are destroyed before their parent. Key and mouse input is made by hand and sent straight to
 * the widget, so handlers have run by the time the next line checks them. The container is shown
 * only in the animation test, since the others don't depend on being on the screen.
 */
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/animated_gif.h"
#include "platform/controls.h"

namespace jc {
namespace {

// Makes a new pixmap on every call, with its own cache key, so two calls with the same size and
// colour still give two different pictures.
QPixmap picture(int w, int h, QColor colour = Qt::red)
{
    QPixmap p(w, h);
    p.fill(colour);
    return p;
}

// A container standing in for a form's table area.
class ControlsTest : public ::testing::Test {
protected:
    QWidget form;
};

// The control keeps its bounds as floats and gives the widget whole pixels. Code that places one
// control from another's position relies on reading back the exact fractions.
TEST_F(ControlsTest, BoundsReadBackExactlyAndWidgetIsRounded)
{
    Image img(&form);
    img.SetStretch(true);
    img.SetBounds(10.5f, 20.25f, 30.78125f, 40.4f);
    EXPECT_FLOAT_EQ(img.Left(), 10.5f);
    EXPECT_FLOAT_EQ(img.Top(), 20.25f);
    EXPECT_FLOAT_EQ(img.Width(), 30.78125f);
    EXPECT_FLOAT_EQ(img.Height(), 40.4f);
    // Position and size are rounded separately, halves upward: 10.5 gives 11 and 30.78125 gives
    // 31. The widget therefore ends at 42, although the exact right edge is 41.28125.
    EXPECT_EQ(img.Widget()->geometry(), QRect(11, 20, 31, 40));

    // A derived position adds to the stored value, not to the rounded one.
    img.Move(img.Left() + 0.25f, img.Top() + 0.5f);
    // Adding to the rounded position would have given 11.25 and 20.5.
    EXPECT_FLOAT_EQ(img.Left(), 10.75f);
    EXPECT_FLOAT_EQ(img.Top(), 20.75f);
    img.SetWidth(7.5f);
    img.SetHeight(0.3f);
    EXPECT_FLOAT_EQ(img.Width(), 7.5f);
    EXPECT_FLOAT_EQ(img.Height(), 0.3f);
    // A height of 0.3 rounds to an empty widget, while the control still reports 0.3.
    EXPECT_EQ(img.Widget()->geometry(), QRect(11, 21, 8, 0));
}

// Without stretch the picture decides the size and the position stays; with stretch the bounds
// decide and the picture is scaled to them.
TEST_F(ControlsTest, ImageTakesItsPicturesSizeUnlessItStretches)
{
    Image own(&form);
    own.SetBounds(5, 6, 10, 10);
    own.SetPicture(picture(52, 59), 201);
    EXPECT_FLOAT_EQ(own.Width(), 52);
    EXPECT_FLOAT_EQ(own.Height(), 59);
    EXPECT_FLOAT_EQ(own.Left(), 5);
    EXPECT_EQ(own.Widget()->size(), QSize(52, 59));
    EXPECT_EQ(own.PictureId(), 201);

    // A size set before the same picture comes again is replaced.
    const QImage same = own.Picture();
    // Guards against skipping the work when the picture hasn't changed: the width must go from 20
    // back to 52 even though the image already holds this picture.
    own.SetWidth(20);
    own.SetPicture(same, 201);
    EXPECT_FLOAT_EQ(own.Width(), 52);

    Image stretched(&form);
    stretched.SetStretch(true);
    stretched.SetBounds(5, 6, 41, 57);
    stretched.SetPicture(picture(52, 59), 202);
    EXPECT_FLOAT_EQ(stretched.Width(), 41);
    EXPECT_FLOAT_EQ(stretched.Height(), 57);
    EXPECT_EQ(stretched.PictureId(), 202);

    // Drawn over the whole image, not at the picture's own size.
    QPixmap small(2, 2);
    small.fill(Qt::green);
    stretched.SetPicture(small, 203);
    const QImage shown = stretched.Widget()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(41, 57));
    // The far corner shows the scaling: drawn at its own size, the 2x2 picture would cover only
    // pixels 0 and 1 each way.
    EXPECT_EQ(shown.pixelColor(40, 56), QColor(Qt::green));
    EXPECT_EQ(shown.pixelColor(20, 30), QColor(Qt::green));
}

// The id tells three cases apart: -1 for no picture, 0 for a picture given without an id, and
// otherwise the number given.
TEST_F(ControlsTest, PictureIdAndClearPicture)
{
    Image img(&form);
    EXPECT_FALSE(img.HasPicture());
    EXPECT_EQ(img.PictureId(), -1);
    img.SetPicture(picture(4, 4));
    EXPECT_EQ(img.PictureId(), 0);  // from a file or another control
    img.SetPicture(picture(4, 4), 367);
    EXPECT_EQ(img.PictureId(), 367);
    // A null pixmap acts like ClearPicture, and the id passed with it is dropped.
    img.SetPicture(QPixmap(), 367);
    EXPECT_FALSE(img.HasPicture());
    EXPECT_EQ(img.PictureId(), -1);

    img.SetPicture(picture(8, 9), 300);
    img.ClearPicture();
    EXPECT_FALSE(img.HasPicture());
    EXPECT_EQ(img.PictureId(), -1);
    EXPECT_FLOAT_EQ(img.Width(), 8);  // the size stays
}

// Index 0 is the back and the highest index the front; a new control goes in front of its earlier
// siblings. Moving one control shifts those it passes by one, so the indexes stay without gaps.
TEST_F(ControlsTest, StackOrderAmongSiblings)
{
    Label a(&form), b(&form), c(&form);
    EXPECT_EQ(a.StackIndex(), 0);
    EXPECT_EQ(b.StackIndex(), 1);
    EXPECT_EQ(c.StackIndex(), 2);
    a.BringToFront();
    EXPECT_EQ(b.StackIndex(), 0);
    EXPECT_EQ(c.StackIndex(), 1);
    EXPECT_EQ(a.StackIndex(), 2);
    c.SendToBack();
    EXPECT_EQ(c.StackIndex(), 0);
    EXPECT_EQ(b.StackIndex(), 1);
    EXPECT_EQ(a.StackIndex(), 2);

    // Controls of another container do not count.
    QWidget other;
    Label d(&other);
    EXPECT_EQ(d.StackIndex(), 0);
}

// Load copies element zero's bounds, stretch, cursor and picture, but not its visibility, so the
// caller can place a copy before showing it. It accepts only the next free index, which equals
// Count().
TEST_F(ControlsTest, ControlArrayLoadsHiddenCopiesOfElementZero)
{
    ControlArray<Image> tiles;
    auto first = std::make_unique<Image>(&form);
    first->SetStretch(true);
    first->SetBounds(136, 120, 41.5f, 57);
    first->SetPicture(picture(52, 59), 208);
    first->SetHandCursor(true);
    tiles.SetFirst(std::move(first));
    tiles(0).SetVisible(true);

    Image& one = tiles.Load(1);
    EXPECT_EQ(tiles.Count(), 2);
    EXPECT_FALSE(one.Visible());
    EXPECT_TRUE(one.Widget()->isHidden());
    EXPECT_EQ(one.Widget()->parentWidget(), &form);
    EXPECT_FLOAT_EQ(one.Left(), 136);
    EXPECT_FLOAT_EQ(one.Top(), 120);
    EXPECT_FLOAT_EQ(one.Width(), 41.5f);
    EXPECT_FLOAT_EQ(one.Height(), 57);
    EXPECT_TRUE(one.Stretch());
    EXPECT_TRUE(one.HandCursor());
    EXPECT_EQ(one.PictureId(), 208);
    // Equal cache keys mean the copy shares the picture's data instead of holding a second one.
    EXPECT_EQ(one.Picture().cacheKey(), tiles(0).Picture().cacheKey());
    EXPECT_TRUE(tiles(0).Visible());

    // A copy changes on its own.
    one.Move(1, 2);
    EXPECT_FLOAT_EQ(tiles(0).Left(), 136);

    EXPECT_THROW(tiles.Load(1), RuntimeError);  // already loaded
    EXPECT_THROW(tiles.Load(3), RuntimeError);  // out of order
    EXPECT_THROW(tiles.Load(-1), RuntimeError);
    Image& two = tiles.Load(2);
    EXPECT_EQ(&two, &tiles(2));
    // With three elements loaded the valid indexes are 0 to 2, so 3 is the first one past the end.
    for (int bad : {-1, 3, 136})
        EXPECT_THROW(tiles(bad), RuntimeError) << bad;

    ControlArray<Image> empty;
    // Element zero comes from SetFirst alone; with nothing to copy from, Load throws even for the
    // next free index.
    EXPECT_THROW(empty.Load(0), RuntimeError);
    EXPECT_THROW(empty(0), RuntimeError);
}

TEST_F(ControlsTest, LabelArrayCopiesCaptionFontAndColour)
{
    ControlArray<Label> names;
    auto first = std::make_unique<Label>(&form);
    first->SetBounds(160, 8, 161, 25);
    first->SetCaption(QStringLiteral("东风"));
    first->SetFontName(QStringLiteral("宋体"));
    first->SetFontSize(10.5f);
    first->SetFontBold(true);
    first->SetForeColorNumber(0xFFFF80);
    names.SetFirst(std::move(first));
    const Label& copy = names.Load(1);
    EXPECT_FALSE(copy.Visible());
    EXPECT_EQ(copy.Caption(), QStringLiteral("东风"));
    EXPECT_EQ(copy.FontName(), QStringLiteral("宋体"));
    EXPECT_FLOAT_EQ(copy.FontSize(), 10.5f);
    EXPECT_TRUE(copy.FontBold());
    EXPECT_EQ(copy.ForeColorNumber(), 0xFFFF80);
    EXPECT_FLOAT_EQ(copy.Width(), 161);
}

// The number reads 0xBBGGRR, the reverse of the usual web order. 0xFFFF80 has 0x80 = 128 in the
// low byte, so red is 128 while green and blue are 255.
TEST_F(ControlsTest, LabelColourNumbersHoldRedInTheLowByte)
{
    struct Case {
        long number;
        QColor colour;
    } cases[] = {
        {0xFF, QColor(255, 0, 0)},
        {0xFF00, QColor(0, 255, 0)},
        {0xFF0000, QColor(0, 0, 255)},
        {0xFFFF80, QColor(128, 255, 255)},
        {0x00C0C0, QColor(192, 192, 0)},
        {0, QColor(0, 0, 0)},
    };
    Label label(&form);
    for (const Case& c : cases) {
        label.SetForeColorNumber(c.number);
        EXPECT_EQ(label.ForeColor(), c.colour) << std::hex << c.number;
        EXPECT_EQ(label.ForeColorNumber(), c.number) << std::hex << c.number;
    }
    label.SetForeColor(QColor(128, 255, 128));
    EXPECT_EQ(label.ForeColorNumber(), 0x80FF80);
}

TEST_F(ControlsTest, ListBoxItemsTopIndexAndRange)
{
    ListBox list(&form);
    // On an empty list even index 0 is out of range.
    EXPECT_THROW(list.List(0), RuntimeError);
    for (const char* s : {"一", "two", "三"})
        list.AddItem(QString::fromUtf8(s));
    EXPECT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(0), QStringLiteral("一"));
    EXPECT_EQ(list.List(2), QStringLiteral("三"));
    EXPECT_THROW(list.List(3), RuntimeError);
    EXPECT_THROW(list.List(-1), RuntimeError);

    // One row a page: every line can come to the top.
    list.SetBounds(0, 0, 120, static_cast<float>(list.Widget()->fontMetrics().height()));
    EXPECT_EQ(list.TopIndex(), 0);
    list.SetTopIndex(2);
    EXPECT_EQ(list.TopIndex(), 2);
    EXPECT_THROW(list.SetTopIndex(3), RuntimeError);
    EXPECT_THROW(list.SetTopIndex(-1), RuntimeError);
    // The rejected calls left the top line where it was.
    EXPECT_EQ(list.TopIndex(), 2);

    // Clearing also takes the top line back from 2 to 0; otherwise it would point past the end.
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.TopIndex(), 0);
    EXPECT_THROW(list.List(0), RuntimeError);
    list.SetTopIndex(0);  // an empty list has line 0 at the top
}

// The top line is the smaller of the line asked for and the count less the page, never below 0.
// With 10 rows and a page of 4 the limit is 10 - 4 = 6, so 9 and 7 both end at 6 while 5 is kept.
TEST_F(ControlsTest, ListBoxScrollsNoFurtherThanItsLastFullPage)
{
    ListBox list(&form);
    // Heights are given in multiples of the font's line height, so the row counts don't depend on
    // which font the machine has.
    const int line = list.Widget()->fontMetrics().height();
    // Four whole rows and part of a fifth: a page is four rows.
    list.SetBounds(0, 0, 120, static_cast<float>(4 * line + line / 2));
    ASSERT_EQ(list.VisibleRows(), 4);
    const struct {
        int count, asked, top;
    } cases[] = {
        {1, 0, 0},
        {3, 2, 0},    // shorter than a page: nothing to scroll
        {4, 3, 0},    // exactly a page
        {5, 4, 1},
        {10, 9, 6},   // the last line asked for: the last four fill the page
        {10, 7, 6},
        {10, 6, 6},
        {10, 5, 5},   // within the range: as asked
        {10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " rows, top " << c.asked);
        list.Clear();
        for (int i = 0; i < c.count; ++i)
            list.AddItem(QString::number(i));
        list.SetTopIndex(c.asked);
        EXPECT_EQ(list.TopIndex(), c.top);
    }

    // A list lower than one row still shows one.
    list.SetBounds(0, 0, 120, static_cast<float>(line / 2));
    EXPECT_EQ(list.VisibleRows(), 1);
    // The ten rows of the last case are still in the list; with a page of one row the limit is now
    // 10 - 1 = 9, the last line.
    list.SetTopIndex(9);
    EXPECT_EQ(list.TopIndex(), 9);
}

// Sends the press without a release. The text argument carries the character typed, apart from the
// key number.
void pressKey(QWidget* w, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
}

// The handler gets a pointer to the character code before the box takes the key. Setting it to 0
// swallows the key; leaving it alone lets the character in.
TEST_F(ControlsTest, TextBoxKeyPressSeesCodesAndCanSwallowKeys)
{
    TextBox box(&form);
    std::vector<int> seen;
    box.onKeyPress = [&seen](int* key) {
        seen.push_back(*key);
        if (*key == 13 || *key == 'x')
            *key = 0;
    };
    pressKey(box.Widget(), Qt::Key_A, QStringLiteral("a"));
    pressKey(box.Widget(), Qt::Key_X, QStringLiteral("x"));
    pressKey(box.Widget(), Qt::Key_Return, QStringLiteral("\r"));
    pressKey(box.Widget(), Qt::Key_Enter, QStringLiteral("\r"));
    pressKey(box.Widget(), 0, QStringLiteral("中"));
    // Swallowed keys are still seen. Return and Enter both arrive as 13, and the character sent
    // with key number 0 arrives as its UTF-16 code, 0x4E2D, so the code comes from the text.
    EXPECT_EQ(seen, (std::vector<int>{'a', 'x', 13, 13, 0x4E2D}));
    EXPECT_EQ(box.Text(), QStringLiteral("a中"));

    // Without a handler every key reaches the box.
    box.onKeyPress = nullptr;
    box.SetText(QString());
    pressKey(box.Widget(), Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(box.Text(), QStringLiteral("x"));
}

// One recorded handler call. The defaulted comparison lets whole vectors of calls be checked at
// once, order included.
struct MouseCall {
    int button, shift;
    float x, y;
    bool operator==(const MouseCall&) const = default;
};

// As in Qt, button is the one that caused the event and buttons are those held once it has
// happened: a release names its button but holds none, and a move names none but may hold some.
void sendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, buttons, mods);
    QCoreApplication::sendEvent(w, &e);
}

// Buttons are numbered 1 for left and 2 for right, and the shift value is 1 for Shift and 2 for
// Control. Positions count from the image's own corner, so a press at (5, 7) stays (5, 7) although
// the image lies at (100, 200).
TEST_F(ControlsTest, ImageMouseHandlersGetButtonShiftAndOwnCoordinates)
{
    Image img(&form);
    img.SetStretch(true);
    img.SetBounds(100, 200, 40, 50);
    std::vector<MouseCall> down, click, move;
    img.onMouseDown = [&](int b, int s, float x, float y) { down.push_back({b, s, x, y}); };
    img.onClick = [&](int b, int s, float x, float y) { click.push_back({b, s, x, y}); };
    img.onMouseMove = [&](int b, int s, float x, float y) { move.push_back({b, s, x, y}); };

    QWidget* w = img.Widget();
    sendMouse(w, QEvent::MouseMove, {3, 4}, Qt::NoButton, Qt::NoButton);
    sendMouse(w, QEvent::MouseButtonPress, {5, 7}, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    sendMouse(w, QEvent::MouseMove, {6, 8}, Qt::NoButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, {6, 8}, Qt::LeftButton, Qt::NoButton);
    sendMouse(w, QEvent::MouseButtonPress, {1, 2}, Qt::RightButton, Qt::RightButton, Qt::ControlModifier);
    // Released outside the image: no click.
    sendMouse(w, QEvent::MouseButtonRelease, {45, 2}, Qt::RightButton, Qt::NoButton);

    // A move reports the buttons held during it: 0 for the first, 1 while the left button was
    // down.
    EXPECT_EQ(move, (std::vector<MouseCall>{{0, 0, 3, 4}, {1, 0, 6, 8}}));
    EXPECT_EQ(down, (std::vector<MouseCall>{{1, 1, 5, 7}, {2, 2, 1, 2}}));
    // A click takes its position and modifiers from the release: (6, 8) with shift 0, although the
    // press was at (5, 7) with Shift down.
    EXPECT_EQ(click, (std::vector<MouseCall>{{1, 0, 6, 8}}));

    // A disabled image gets no mouse events.
    img.SetEnabled(false);
    sendMouse(w, QEvent::MouseButtonPress, {5, 7}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseButtonRelease, {5, 7}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(down.size(), 2u);
    EXPECT_EQ(click.size(), 1u);
}

TEST_F(ControlsTest, AnAnimationRunsOnlyWhileItIsOnTheScreen)
{
    // The container must be shown first: a child of a hidden window isn't on the screen, whatever
    // its own visibility, so the animation wouldn't run.
    form.show();
    AnimatedGif coin(&form);
    coin.SetVisible(false);
    ASSERT_TRUE(coin.SetFileName(QStringLiteral(JICHUAN_SOURCE_DIR "/resources/pic/jinbi.gif")));
    // More than one frame is needed for Playing to mean anything here.
    EXPECT_GT(coin.FrameCount(), 1);
    EXPECT_FALSE(coin.Playing());
    coin.SetVisible(true);
    EXPECT_TRUE(coin.Playing());
    coin.SetVisible(false);
    EXPECT_FALSE(coin.Playing());
    // Loaded while shown, it runs at once.
    coin.SetVisible(true);
    ASSERT_TRUE(coin.SetFileName(QStringLiteral(JICHUAN_SOURCE_DIR "/resources/pic/jinbi.gif")));
    EXPECT_TRUE(coin.Playing());
    // Only the container is hidden; the animation's own visibility stays on, yet it has to stop.
    form.hide();
    EXPECT_FALSE(coin.Playing());
}

} // namespace
} // namespace jc
