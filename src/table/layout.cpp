/*
 * Places the controls of the playing table from design coordinates multiplied by Data.ScaleX and
 * Data.ScaleY, so both scales and the picture-id tables must be set first. LayoutSeatsAndButtons
 * loads the extra elements of its control arrays before moving them, and calls LayoutPlayerLabels
 * once the captions of seats 1..3 are loaded. LayoutActionsAndChat hangs the clock on the current
 * places of Host and ZhiNan. The geometry queries build on TableRect: PopUpCentredOnTable goes
 * through TableRectOnScreen and gives screen pixels, while CentredOnTable stays in window pixels.
 */
#include "table/layout.h"

#include "platform/system.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

// Design points of the 1024x768 table.
struct Point {
    float left, top;
};

// Position 0 has no entry, so position i reads kPortraits[i - 1]; the own portrait gets its bounds
// directly in LayoutSeatsAndButtons.
constexpr Point kPortraits[3] = {{7, 15}, {350, 15}, {693, 15}};  // positions 1..3
constexpr Point kReadyMarks[4] = {{460, 630}, {60, 280}, {460, 88}, {900, 280}};

// Caption places as fractions of the table size: top, left.
struct Fraction {
    double top, left;
};
constexpr Fraction kNid[4] = {{0.91, 0.173}, {0.02, 0.163}, {0.02, 0.5}, {0.02, 0.83}};
constexpr Fraction kCash[4] = {{0.941, 0.173}, {0.055, 0.163}, {0.055, 0.5}, {0.055, 0.83}};
constexpr Fraction kLevel[4] = {{0.968, 0.173}, {0.08, 0.163}, {0.08, 0.5}, {0.08, 0.83}};
constexpr Fraction kLocation = {0.87, 0.742};

// The table the layout draws, from the window's top-left corner.
QSizeF layoutTableSize() { return {1024.0 * Data.ScaleX, 768.0 * Data.ScaleY}; }

float sx(float v) { return v * Data.ScaleX; }
float sy(float v) { return v * Data.ScaleY; }

void placeAt(Control& c, const Fraction& f, double width, double height)
{
    c.SetTop(static_cast<float>(height * f.top));
    c.SetLeft(static_cast<float>(width * f.left));
}

} // namespace

void LayoutSeatsAndButtons()
{
    MainFormWindow& f = MainForm();

    f.Tou(0).SetBounds(sx(10), sy(668), sx(85), sy(90));
    for (int i = 1; i <= 3; ++i) {
        Image& tou = f.Tou.Load(i);
        tou.SetWidth(sx(70));
        tou.SetHeight(sy(62));
        tou.SetVisible(true);
    }
    for (int i = 1; i <= 3; ++i)
        f.Tou(i).Move(sx(kPortraits[i - 1].left), sy(kPortraits[i - 1].top));

    for (int i = 1; i <= 8; ++i) {
        Image& b = f.AnNiu.Load(i);
        b.SetVisible(true);
        b.BringToFront();
    }
    // Starts at 0, unlike the loop above: button 0 needs no Load, but it does need its state, size
    // and picture.
    for (int i = 0; i <= 8; ++i) {
        Data.AnNiuLocked[i] = false;
        Data.AnNiuHover[i] = false;
        Image& b = f.AnNiu(i);
        b.SetWidth(sx(i == 0 ? 50 : 60));
        b.SetHeight(sy(30));
        // Entry 6 of ButtonPics is stepped over: buttons 0, 1, 2 take 0, 2, 4 and buttons 3..8
        // take 8, 10 up to 18.
        LoadResourcePicture(b, ButtonPics[i < 3 ? 2 * i : 2 * i + 2]);
    }
    // Has to follow the loop, which clears the lock of button 2 with the others.
    Data.AnNiuLocked[2] = true;

    f.AnNiu(0).Move(sx(573), sy(730));
    f.AnNiu(1).Move(sx(648), sy(699));
    // Each button is placed from the one before it, so the order must ascend: from 648 the design
    // lefts are 718, 788 and 858, leaving gaps of 10 between buttons 60 wide.
    for (int i : {2, 3, 4}) {
        const Image& before = f.AnNiu(i - 1);
        f.AnNiu(i).Move(before.Left() + sx(70), before.Top());
    }
    // Button 5 starts the second row under button 1; 6..8 follow it.
    f.AnNiu(5).Move(f.AnNiu(1).Left(), f.AnNiu(1).Top() + sy(32));
    for (int i : {6, 7, 8}) {
        const Image& before = f.AnNiu(i - 1);
        f.AnNiu(i).Move(before.Left() + sx(70), before.Top());
    }

    for (int i = 1; i <= 3; ++i) {
        Label& nid = f.Nid.Load(i);
        Label& cash = f.Cash.Load(i);
        Label& level = f.Level.Load(i);
        nid.SetVisible(true);
        cash.SetVisible(true);
        level.SetVisible(true);
        if (Data.ScaleX < 1) {
            cash.SetFontSize(8);
            level.SetFontSize(8);
            f.Level(0).SetFontSize(8);
        }
    }
    Data.SeatDrawPending = false;

    // Indexes seats 0..3, so it can run only after the captions of seats 1..3 are loaded above.
    LayoutPlayerLabels();

    for (int i = 1; i <= 3; ++i)
        f.OK.Load(i).SetVisible(false);
    for (int p = 0; p < 4; ++p) {
        f.OK(p).SetLeft(sx(kReadyMarks[p].left));
        f.OK(p).SetTop(sy(kReadyMarks[p].top));
    }
}

void LayoutPlayerLabels()
{
    MainFormWindow& f = MainForm();
    // Fractions of the layout's own table, drawn from the window's top-left
    // corner; a whole large screen would put the own name below the table.
    const double width = layoutTableSize().width();
    const double height = layoutTableSize().height();
    for (int p = 0; p < 4; ++p) {
        placeAt(f.Nid(p), kNid[p], width, height);
        placeAt(f.Cash(p), kCash[p], width, height);
        placeAt(f.Level(p), kLevel[p], width, height);
    }
    placeAt(*f.Location, kLocation, width, height);
}

void LayoutActionsAndChat()
{
    MainFormWindow& f = MainForm();
    const bool small = Data.ScaleX < 1;

    f.ZhiNan->SetVisible(false);
    f.Time_Img->SetWidth(sx(81));
    f.Time_Img->SetHeight(sy(38));
    // The clock is placed from Host and the number from the clock, so the clock's left and top
    // must be set before the number's.
    f.Time_Img->SetLeft(f.Host->Left() - sx(10));
    f.Time_Img->SetTop(f.Host->Top() + f.Host->Height() + sy(10));
    f.Number->SetWidth(sx(24));
    f.Number->SetHeight(sy(24));
    f.Number->SetLeft(f.Time_Img->Left() + sx(48));
    f.Number->SetTop(f.Time_Img->Top() + sy(5));
    // Moving the clock does not carry the number along, so its left is worked out again from the
    // new clock position, with 2 unscaled pixels added.
    if (small) {
        f.Time_Img->SetLeft(f.ZhiNan->Left());
        f.Number->SetFontSize(12);
        f.Number->SetLeft(f.Time_Img->Left() + sx(48) + 2);
    }

    f.Operation(0).Move(sx(358), sy(461));
    for (int i = 1; i <= 4; ++i)
        f.Operation.Load(i);
    for (int i = 0; i <= 4; ++i) {
        Image& op = f.Operation(i);
        op.SetWidth(sx(50));
        op.SetHeight(sy(71));
        // Three picture entries belong to each claim button, and the first is shown here: buttons
        // 0..4 take 0, 3, 6, 9 and 12.
        LoadResourcePicture(op, OperationPics[3 * i]);
        if (i > 0) {
            op.SetTop(f.Operation(0).Top());
            // The width of button 0 was set in the first pass, so the row closes up without gaps:
            // design lefts 358, 408, 458, 508 and 558.
            op.SetLeft(f.Operation(i - 1).Left() + f.Operation(0).Width());
        }
        // The claim buttons start disabled and hidden; this function only prepares them.
        op.SetEnabled(false);
        op.SetVisible(false);
    }

    // Each image is raised above the one before it, and image 0, raised after the loop, ends on
    // top of all 136.
    for (int i = 1; i <= 135; ++i)
        f.MJ_Image.Load(i).BringToFront();
    f.MJ_Image(0).BringToFront();

    for (int i = 1; i <= 15; ++i)
        LoadResourcePicture(f.SZ_Image.Load(i), DicePics[i]);
    LoadResourcePicture(f.SZ_Image(0), DicePics[0]);

    ListBox& line0 = f.Sysmsg(0);
    ListBox& line1 = f.Sysmsg(1);
    // Below scale 1 the two lines share a scaled strip; otherwise they are 13 pixels high at fixed
    // tops. At ScaleY 0.78125 a line is (20.3 + 4) / 2 = 12.2 pixels high.
    if (small) {
        line0.SetHeight((sy(26) + 4) / 2);
        line1.SetHeight(line0.Height());
        line0.SetTop(sy(696) - 2);
        line1.SetTop(line0.Top() + line0.Height());
        f.Lbchat->SetBounds(sx(594), sy(694), sx(25), sy(33));
    } else {
        line0.SetHeight(13);
        line1.SetHeight(line0.Height());
        line0.SetTop(696);
        line1.SetTop(line0.Top() + line0.Height());
        f.Lbchat->SetBounds(594, 694, 25, 33);
    }
    // At scale 1 the lines run from 312 to 593, which leaves one pixel before the chat button at
    // 594.
    line0.SetWidth(sx(281));
    line0.SetLeft(sx(312));
    line1.SetWidth(line0.Width());
    line1.SetLeft(line0.Left());
    line0.SetVisible(true);
    line1.SetVisible(true);

    f.Chat->SetVisible(true);
    f.Chat->SetBounds(sx(312), sy(732), sx(250), sy(33));
    f.Bird->SetBounds(sx(936), sy(680), sx(82), sy(80));
    f.WebBrowser1->SetVisible(false);
    // Reads the banner's new place, so it must follow Bird's SetBounds.
    f.WebBrowser1->SetBounds(f.Bird->Left() + 2, f.Bird->Top() + 2, sx(82), sy(80));
}

bool TableFillsScreen()
{
    const QSize screen = ScreenSize();
    return screen == QSize(1024, 768) || screen == QSize(800, 600);
}

QRectF TableRect()
{
    // The table area as start-up sized it to the screen: a window manager
    // that later shrinks the window (for a panel) moves no centre.
    const PictureBox& area = *MainForm().Pic1;
    // Taken from Pic1 and not from the window, so Pic1 must have its start-up size before anything
    // is centred.
    const QRectF table(area.Left(), area.Top(), area.Width(), area.Height());
    if (TableFillsScreen())
        return table;
    // A screen smaller than the table shows only part of it.
    return QRectF(QPointF(0, 0), layoutTableSize()).intersected(table);
}

QRect TableRectOnScreen()
{
    // Rounded to whole pixels before the shift. geometry() leaves out the window frame, so its
    // corner is the origin of the client area that TableRect measures from.
    const QRect table = TableRect().toRect();
    return table.translated(MainForm().Window()->geometry().topLeft());
}

QPoint PopUpCentredOnTable(QSize size)
{
    const QRect table = TableRectOnScreen();
    // Integer division drops a half pixel: 301 wide on a 1024 table gives an offset of 723 / 2 =
    // 361. A pop-up larger than the table gets a negative offset and overhangs both sides.
    return {table.left() + (table.width() - size.width()) / 2, table.top() + (table.height() - size.height()) / 2};
}

QPointF CentredOnTable(float width, float height)
{
    const QRectF table = TableRect();
    // Keeps the half pixel that PopUpCentredOnTable drops: the same 301 gives 361.5.
    return {table.left() + (table.width() - width) / 2, table.top() + (table.height() - height) / 2};
}

} // namespace jc
