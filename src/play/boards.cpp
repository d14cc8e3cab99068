/*
 * Builds two translucent, frameless boards that open centred over the table, one listing a hand's
 * settlement and the other a history of hands. Each constructor places its controls at fixed
 * coordinates on a background picture and calls its load handler last. Score() and Hero() give
 * access to the forms held in file-level holders, and UnloadBoards drops both. A click on a mark
 * only hides the board, so the lists keep their lines and later additions go below them.
 */
#include "play/boards.h"

#include <QFont>

#include "platform/pictures.h"
#include "shell/main_form.h"
#include "table/layout.h"

namespace jc {

namespace {

LazyForm<ScoreForm> score;
LazyForm<HeroForm> hero;

const QString kSimSun = QStringLiteral("宋体");
constexpr long kNameColour = 0x0080FFFF;
// Read by colour(), this is red 255, green 192, blue 128: the low byte FF is the red part.
constexpr long kListBack = 0x0080C0FF;
constexpr int kBoardAlpha = 200;

// A colour number as the window data keeps it: red in the low byte.
QColor colour(long bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

std::unique_ptr<PictureBox> background(QWidget* w, const QString& picture, int width, int height)
{
    auto back = std::make_unique<PictureBox>(w);
    back->SetBounds(0, 0, static_cast<float>(width), static_cast<float>(height));
    back->SetPicture(WindowImage(picture));
    return back;
}

std::unique_ptr<Label> nameLabel(QWidget* w, float left, float top, const QString& caption)
{
    auto l = std::make_unique<Label>(w);
    l->SetBounds(left, top, 38, 14);
    l->SetFontName(kSimSun);
    l->SetFontSize(10.5f);
    l->SetFontBold(true);
    l->SetForeColorNumber(kNameColour);
    l->SetTransparent(true);
    // Sized to its text, so a long nickname is never cut.
    l->SetAutoSize(true);
    l->SetCaption(caption);
    return l;
}

std::unique_ptr<Image> portrait(QWidget* w, float left, float top, float width, float height)
{
    auto img = std::make_unique<Image>(w);
    img->SetStretch(true);
    img->SetBounds(left, top, width, height);
    return img;
}

std::unique_ptr<ListBox> list(QWidget* w, float left, float top, float width, float height, float points,
                              QColor fore)
{
    auto l = std::make_unique<ListBox>(w);
    l->SetBounds(left, top, width, height);
    l->SetColors(colour(kListBack), fore);
    // setFont replaces the widget's own font, so the point size is applied after it; a size set
    // earlier would be lost.
    QFont f(kSimSun);
    f.setBold(true);
    l->Widget()->setFont(f);
    l->SetFontSize(points);
    return l;
}

std::unique_ptr<Image> mark(QWidget* w, float left, float top, float width, float height)
{
    auto img = std::make_unique<Image>(w);
    img->SetBounds(left, top, width, height);
    img->SetHandCursor(true);
    return img;
}

// Centred over the table, in the windows' own units.
void centre(Form& board)
{
    // With a table 800 wide starting at x 100 and a board 647 wide, left is 153 / 2 + 100 = 176.5,
    // which rounds to 177. A board larger than the table gets a negative offset and sticks out
    // equally on both sides.
    const QRect table = TableRectOnScreen();
    const QSize size = board.Window()->frameGeometry().size();
    const float top = static_cast<float>(table.height() - size.height()) / 2 + static_cast<float>(table.top());
    const float left = static_cast<float>(table.width() - size.width()) / 2 + static_cast<float>(table.left());
    board.Window()->move(qRound(left), qRound(top));
}

// The board's picture is its frame, marks included: a window manager's frame
// would stand round it and push it over the button row.
void frameless(Form& board) { board.Window()->setWindowFlag(Qt::FramelessWindowHint); }

} // namespace

ScoreForm::ScoreForm() : Form(QStringLiteral("战绩板"), 647, 471)
{
    // Qt hides a visible window when its flags change, so this belongs in construction and not on
    // a board already in use.
    frameless(*this);
    Back = background(Window(), QStringLiteral("score"), 647, 471);
    // The remaining controls take the picture's container as their parent, so Back has to be made
    // before them.
    QWidget* w = Back->Container();
    static const float touLeft[4] = {6, 164, 328, 490};
    static const float idLeft[4] = {56, 214, 376, 536};
    static const float stateLeft[4] = {4, 162, 326, 486};
    static const float stateWidth[4] = {153, 159, 155, 157};
    static const float finalLeft[4] = {6, 164, 328, 488};
    static const float finalWidth[4] = {149, 155, 151, 153};
    for (int p = 0; p < 4; ++p) {
        Tou.Add(portrait(w, touLeft[p], 26, 45, 41));
        ID.Add(nameLabel(w, idLeft[p], 40, QStringLiteral("玩家%1").arg(p)));
    }
    const QColor text = Window()->palette().color(QPalette::WindowText);
    // Two separate loops give the lists their indexes: breakdowns first as 0..3, then final
    // amounts as 4..7. The settlement code relies on this and writes the final line to State(p +
    // 4).
    for (int p = 0; p < 4; ++p)
        State.Add(list(w, stateLeft[p], 78, stateWidth[p], 326, 9, text));
    for (int p = 0; p < 4; ++p)
        State.Add(list(w, finalLeft[p], 414, finalWidth[p], 50, 12, colour(0x000000FF)));
    Image1.Add(mark(w, 600, 6, 21, 17));
    Image1.Add(mark(w, 620, 4, 21, 19));
    // The handler copies i, because the loop variable is gone by the time of a click, and keeps
    // the address of this form.
    for (int i = 0; i < 2; ++i)
        Image1(i).onClick = [this, i](int, int, float, float) { Score_Image1_Click(i); };
    Score_Form_Load();
}

void ScoreForm::Score_Form_Load()
{
    MakeLayered(kBoardAlpha);
    centre(*this);
}

// The index is ignored, so both marks hide the board and its contents stay.
void ScoreForm::Score_Image1_Click(int) { Hide(); }

HeroForm::HeroForm() : Form(QStringLiteral("英雄榜"), 650, 400)
{
    frameless(*this);
    Back = background(Window(), QStringLiteral("hero"), 650, 400);
    QWidget* w = Back->Container();
    Label1 = nameLabel(w, 48, 32, QStringLiteral("局 数"));
    const QColor text = Window()->palette().color(QPalette::WindowText);
    Num = list(w, 4, 70, 123, 324, 10.5f, text);
    static const float touLeft[4] = {136, 264, 392, 528};
    static const float idLeft[4] = {176, 304, 432, 568};
    static const float gradeLeft[4] = {132, 260, 390, 524};
    static const float gradeWidth[4] = {123, 127, 129, 121};
    for (int p = 0; p < 4; ++p) {
        Tou.Add(portrait(w, touLeft[p], 24, 41, 41));
        ID.Add(nameLabel(w, idLeft[p], 32, QStringLiteral("玩家%1").arg(p)));
        Grade.Add(list(w, gradeLeft[p], 70, gradeWidth[p], 324, 10.5f, text));
    }
    Image1.Add(mark(w, 600, 8, 25, 17));
    Image1.Add(mark(w, 624, 8, 25, 17));
    for (int i = 0; i < 2; ++i)
        Image1(i).onClick = [this, i](int, int, float, float) { Hero_Image1_Click(i); };
    // The load handler reads the Grade lists, so it can run only after the loop above has added
    // them.
    Hero_Form_Load();
}

void HeroForm::Hero_Form_Load()
{
    MakeLayered(kBoardAlpha);
    // The normal state comes before centring, since centre() works from the window's current frame
    // size.
    Window()->setWindowState(Qt::WindowNoState);
    centre(*this);
    for (int p = 0; p < 4; ++p) {
        ListBox& grade = Grade(p);
        // An empty list is skipped, as its last index would come out as -1.
        if (grade.ListCount() > 0)
            grade.SetTopIndex(grade.ListCount() - 1);
    }
}

void HeroForm::Hero_Image1_Click(int) { Hide(); }

ScoreForm& Score() { return score.Get(); }
HeroForm& Hero() { return hero.Get(); }

void UnloadBoards()
{
    score.Unload();
    hero.Unload();
}

} // namespace jc
