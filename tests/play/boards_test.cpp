// The settlement and hand-history boards: translucency by system version,
// centring over the main window, the marks and the history scroll.
#include <gtest/gtest.h>

#include <QFontMetricsF>

#include "connection/profile.h"
#include "platform/form.h"
#include "play/boards.h"
#include "play/settlement.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "support/table_font.h"
#include "table/data.h"

namespace jc {
namespace {

class Boards : public test::TableTest {
protected:
    // The version override and the loaded boards outlive a single test, so both are dropped here,
    // before the base fixture takes down what it set up.
    void TearDown() override
    {
        SetSystemVersionForTest(std::nullopt);
        UnloadBoards();
        TableTest::TearDown();
    }
};

// Both numbers have to match: {2, 5} gives alpha 200, while changing either one gives the opaque
// 255.
TEST_F(Boards, TranslucentOnlyOnWindowsNtFive)
{
    struct Case {
        std::optional<SystemVersion> version;
        int alpha;
    } cases[] = {
        {SystemVersion{2, 5}, 200},
        {SystemVersion{2, 6}, 255},
        {SystemVersion{2, 4}, 255},
        {SystemVersion{1, 5}, 255},
        {std::nullopt, 255},  // this system
    };
    for (const Case& c : cases) {
        SetSystemVersionForTest(c.version);
        // Unloading makes the next Score() and Hero() load the boards again, under the version
        // just set.
        UnloadBoards();
        // A braced list needs a single element type, so the two board types are cast to their
        // common base.
        for (Form* board : {static_cast<Form*>(&Score()), static_cast<Form*>(&Hero())}) {
            EXPECT_EQ(board->Alpha(), c.alpha) << board->Window()->windowTitle().toStdString();
            // The tolerance leaves room for opacity kept in steps of 1/255, about 0.004; 200 / 255
            // is about 0.784.
            EXPECT_NEAR(board->Window()->windowOpacity(), c.alpha / 255.0, 0.01);
        }
    }
}

TEST_F(Boards, CentredOverTheMainWindowWhenLoadedOnly)
{
    MainForm().Window()->setGeometry(100, 50, 1024, 768);
    // Boards that are already loaded would keep their old place, so they are dropped once the main
    // window has its geometry.
    UnloadBoards();
    // The spare width is 1024 - 647 = 377, and 100 + 188.5 = 288.5 rounds up to 289. The height
    // works alike: 50 + 148.5 = 198.5 becomes 199.
    EXPECT_EQ(Score().Window()->pos(), QPoint(289, 199));  // 100 + 377 / 2, 50 + 297 / 2
    EXPECT_EQ(Score().Window()->size(), QSize(647, 471));
    EXPECT_EQ(Hero().Window()->pos(), QPoint(287, 234));   // 100 + 374 / 2, 50 + 368 / 2
    EXPECT_EQ(Hero().Window()->size(), QSize(650, 400));
    MainForm().Window()->setGeometry(0, 0, 1024, 768);
    Score().Show();
    // The main window has moved to 0, 0 but the board has not followed: its place is worked out at
    // loading, not at each Show.
    EXPECT_EQ(Score().Window()->pos(), QPoint(289, 199));
}

TEST_F(Boards, EitherMarkHidesTheBoardWithItsContents)
{
    for (int mark = 0; mark < 2; ++mark) {
        ScoreForm& score = Score();
        score.State(2).AddItem(QStringLiteral("line"));
        score.Show();
        const QPoint at = score.Window()->pos();
        score.Image1(mark).onClick(1, 0, 3, 3);
        EXPECT_FALSE(score.Visible()) << mark;
        score.Show();
        EXPECT_EQ(score.Window()->pos(), at);
        // Hiding does not unload the form, so the line added in the first pass is still there in
        // the second: one entry, then two.
        EXPECT_EQ(score.State(2).ListCount(), mark + 1);

        HeroForm& hero = Hero();
        hero.Show();
        hero.Image1(mark).onClick(1, 0, 3, 3);
        EXPECT_FALSE(hero.Visible()) << mark;
        EXPECT_TRUE(hero.Image1(mark).HandCursor());
    }
}

// A name label grows and shrinks with the nickname; its corner stays put.
TEST_F(Boards, NamesAreSizedToTheirText)
{
    const QString names[] = {QStringLiteral("玩家2"), QStringLiteral("东方不败西门吹雪南宫"),
                             QStringLiteral("Bartholomew_the_Great"), QStringLiteral("a")};
    // The last name is the shortest, so the labels have to shrink again after the long ones.
    for (const QString& name : names) {
        Data.Player[2].Nickname = name;
        ShowPlayerProfile(2);
        for (const Label* id : {&Score().ID(2), &Hero().ID(2)}) {
            SCOPED_TRACE(name.toStdString());
            const int text = id->Widget()->fontMetrics().horizontalAdvance(name);
            // The label may be up to 4 wider than its text but never narrower, which would cut the
            // name off.
            EXPECT_GE(id->Width(), text);
            EXPECT_LE(id->Width(), text + 4);
            EXPECT_EQ(id->Widget()->width(), int(id->Width()));
            EXPECT_GE(id->Height(), id->Widget()->fontMetrics().height());
        }
        EXPECT_EQ(QPointF(Score().ID(2).Left(), Score().ID(2).Top()), QPointF(376, 40));
        EXPECT_EQ(QPointF(Hero().ID(2).Left(), Hero().ID(2).Top()), QPointF(432, 32));
    }
    // The long names are wider than any fixed label there was room for.
    Data.Player[2].Nickname = names[1];
    // The loop ended on "a", so a long name has to be shown again before widths are compared.
    ShowPlayerProfile(2);
    EXPECT_GT(Score().ID(2).Width(), 110);
    EXPECT_LT(Hero().Label1->Width(), 60);  // the column caption fits its text too
}

TEST_F(Boards, TheHistoryLoadsScrolledToItsLastRow)
{
    HeroForm& hero = Hero();
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(hero.Grade(p).TopIndex(), 0);
    for (int n = 0; n < 30; ++n)
        for (int p = 0; p < 3; ++p)
            hero.Grade(p).AddItem(QString::number(n));
    hero.Window()->setWindowState(Qt::WindowMinimized);
    hero.Hero_Form_Load();
    EXPECT_EQ(hero.Window()->windowState(), Qt::WindowNoState);
    // Scrolled as far as it goes: the last row at the bottom of a full page.
    for (int p : {0, 2}) {
        const ListBox& grade = hero.Grade(p);
        ASSERT_LT(grade.VisibleRows(), 30);
        EXPECT_EQ(grade.TopIndex(), 30 - grade.VisibleRows()) << p;
    }
    EXPECT_EQ(hero.Grade(3).TopIndex(), 0);  // empty
    EXPECT_EQ(hero.Num->TopIndex(), 0);
}

// The boards' columns in their fonts, with the table font installed as
// start-up installs it.
class BoardColumns : public Boards {
protected:
    test::TableFontInstalled font;
};

TEST_F(BoardColumns, TheSeparatorFitsEveryBreakdownColumnAndPaddedRowsLineUp)
{
    ASSERT_TRUE(font.Installed());
    for (int p = 0; p < 4; ++p) {
        ListBox& column = Score().State(p);
        ResetData();
        Data.RoundScore[static_cast<size_t>(p)] = 300;
        const QString separator = FinalScoreColumns()[static_cast<size_t>(p)].state.front();
        ASSERT_EQ(separator, QString(24, QLatin1Char('=')));
        // The list draws its lines 2 pixels in from its left edge.
        EXPECT_LE(2 + QFontMetricsF(column.Widget()->font()).horizontalAdvance(separator), column.Width()) << p;
    }

    // Amounts padded to one width end at one place, whatever their digits.
    const QFontMetricsF grade(Hero().Grade(0).Widget()->font());
    const auto gradeRow = [](double amount) {
        ResetData();
        Data.RoundScore[0] = amount;
        return FinalScoreColumns()[0].grade;
    };
    const qreal zero = grade.horizontalAdvance(gradeRow(0));
    for (const double amount : {-250.0, 300.0, 1250.0, -99999.0})
        EXPECT_NEAR(grade.horizontalAdvance(gradeRow(amount)), zero, 0.01) << amount;
    const QFontMetricsF num(Hero().Num->Widget()->font());
    Data.RoundNo = 1;
    const qreal first = num.horizontalAdvance(HandNumberRow());
    for (const int round : {7, 10, 128}) {
        Data.RoundNo = static_cast<std::int16_t>(round);
        EXPECT_NEAR(num.horizontalAdvance(HandNumberRow()), first, 0.01) << round;
    }
}

} // namespace
} // namespace jc
