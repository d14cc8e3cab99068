// The breakdown and the final scores as plain functions over the shared
// tables: what each column gets, without the boards.
#include <gtest/gtest.h>

#include <limits>

#include "platform/runtime_error.h"
#include "play/boards.h"
#include "play/settlement.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "table/data.h"

namespace jc {
namespace {

// Fills the shared tables by hand and checks the text and figures worked out from them.
// ResultTable is indexed by position, then row: the tests put the win kind in row 0, the
// multiplier in row 1, the self-draw mark in row 10 and the currency flag in row 13.
class Breakdown : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Data is global and the loops over win kinds call SetUp again for each case, so the reset
        // must come first or rows of the previous case would leak in.
        ResetData();
        // Own seat bit 1: positions 1, 2, 3 are seat bits 8, 4, 2.
        const std::uint8_t bits[4] = {1, 8, 4, 2};
        for (size_t p = 0; p < 4; ++p) {
            Data.SeatRec[p].SeatBit = bits[p];
            Data.ResultTable[p][11] = 1;
        }
    }
    void TearDown() override { ResetData(); }

    static void set(int p, int row, int v)
    {
        Data.ResultTable[static_cast<size_t>(p)][static_cast<size_t>(row)] = static_cast<std::int16_t>(v);
    }
    // Position 2 wins on position 3's discard: multipliers 0, 0, 2, -2.
    static void winAtTwo(int kind)
    {
        set(2, 0, kind);
        set(2, 1, 2);
        set(3, 1, -2);
    }
    // The lines between the base-and-pao block and the dealer line.
    static QStringList kindLines(const QStringList& column) { return column.mid(3, column.size() - 5); }
};

// Kinds 1 to 7 give at most a name, the same for winner and payer; 17, 19 and 64 add an amount,
// where the multipliers 2 and -2 become 200 and -200.
TEST_F(Breakdown, WinKindLines)
{
    struct Case {
        int kind;
        QString winner, payer;  // empty: the kind writes no line
    } cases[] = {
        {1, QStringLiteral("   屁胡"), QStringLiteral("   屁胡")},
        {2, QStringLiteral("   碰碰胡"), QStringLiteral("   碰碰胡")},
        {3, QStringLiteral("   清一色"), QStringLiteral("   清一色")},
        {4, QStringLiteral("   七对"), QStringLiteral("   七对")},
        {6, QStringLiteral("   清一色碰碰胡"), QStringLiteral("   清一色碰碰胡")},
        {7, QStringLiteral("   清一色七对"), QStringLiteral("   清一色七对")},
        {17, QStringLiteral("   杠开: 200金币"), QStringLiteral("   杠开: -200金币")},
        {19, QStringLiteral(" 杠开清一色: 200金币"), QStringLiteral(" 杠开清一色: -200金币")},
        {64, QStringLiteral(" 抢杠: 200金币"), QStringLiteral(" 抢杠: -200金币")},
        {0, {}, {}}, {5, {}, {}}, {18, {}, {}}, {22, {}, {}}, {65, {}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        winAtTwo(c.kind);
        const auto lines = RoundResultLines();
        if (c.winner.isEmpty()) {
            // kindLines cuts three lines at the front and two at the end, so an empty rest means
            // that not even a filler line was written.
            for (int p = 0; p < 4; ++p)
                EXPECT_TRUE(kindLines(lines[static_cast<size_t>(p)]).isEmpty()) << c.kind << " column " << p;
            continue;
        }
        // The positions not in the win get an empty line, to keep the rows level.
        EXPECT_EQ(kindLines(lines[0]), QStringList{QString()}) << c.kind;
        EXPECT_EQ(kindLines(lines[1]), QStringList{QString()}) << c.kind;
        EXPECT_EQ(kindLines(lines[2]), QStringList{c.winner}) << c.kind;
        EXPECT_EQ(kindLines(lines[3]), QStringList{c.payer}) << c.kind;
    }
}

// Kinds 18 and 22 write no kind line in the test above, yet like 17 and 19 they suppress the
// self-draw line, while kind 0 keeps it.
TEST_F(Breakdown, SelfDrawLinesExceptAfterAKongWin)
{
    struct Case {
        int kind;
        bool selfDrawLines;
    } cases[] = {{1, true}, {2, true}, {0, true}, {17, false}, {18, false}, {19, false}, {22, false}};
    for (const Case& c : cases) {
        SetUp();
        winAtTwo(c.kind);
        set(2, 10, 1);
        const auto lines = RoundResultLines();
        const QString drawn = QStringLiteral(" 自扳：200金币");
        EXPECT_EQ(lines[2].contains(drawn), c.selfDrawLines) << c.kind;
        if (c.selfDrawLines) {
            EXPECT_TRUE(lines[3].contains(QStringLiteral(" 自扳：-200金币"))) << c.kind;
            // Position 0 has multiplier 0 and still gets the line, with 0 as the amount.
            EXPECT_TRUE(lines[0].contains(QStringLiteral(" 自扳：0金币"))) << c.kind;
        }
    }
    // A plain hand won by self-draw: no kind line at all, but the positions
    // out of the win still get their empty line.
    SetUp();
    winAtTwo(1);
    set(2, 10, 1);
    const auto lines = RoundResultLines();
    EXPECT_EQ(kindLines(lines[0]).first(), QString());
    EXPECT_FALSE(lines[2].contains(QStringLiteral("   屁胡")));
    EXPECT_FALSE(lines[3].contains(QStringLiteral("   屁胡")));
}

TEST_F(Breakdown, WithoutADealerEveryKongTakesTheAmountsOfTwoNonDealers)
{
    for (int p = 0; p < 4; ++p)
        set(p, 2, 2);
    // An exposed kong of position 0 from position 3 (seat bit 2).
    Data.GangSource[0][1] = 2;
    // A kong's tile takes two entries, rank then suit: 8 and 2 print as 8条, and 5 and 1 below as
    // 红中.
    Data.GangTable[0][GangRow(GangOfDiscard, 1)] = 8;
    Data.GangTable[0][GangRow(GangOfDiscard, 2)] = 2;
    // A concealed kong of position 1.
    Data.GangTable[1][GangRow(GangConcealed, 1)] = 5;
    Data.GangTable[1][GangRow(GangConcealed, 2)] = 1;
    const auto lines = RoundResultLines();
    // The kongs end the column, position 0's before position 1's. Position 0 gains 100 from
    // position 3 for the exposed kong, and each of the two pays 200 for the concealed one.
    EXPECT_EQ(lines[0].mid(lines[0].size() - 2),
              (QStringList{QStringLiteral(" 8条 杠：100金币"), QStringLiteral(" 红中 暗杠：-200金币")}));
    // Position 1 neither made nor paid for the exposed kong, so two spaces hold its place in the
    // row.
    EXPECT_EQ(lines[1].mid(lines[1].size() - 2),
              (QStringList{QStringLiteral("  "), QStringLiteral(" 红中 暗杠：1000金币")}));
    EXPECT_EQ(lines[3].mid(lines[3].size() - 2),
              (QStringList{QStringLiteral(" 8条 点杠：-100金币"), QStringLiteral(" 红中 暗杠：-200金币")}));
    // Reading the lines changes no table.
    EXPECT_EQ(Data.GangSource[0][1], 2);
}

// Both balances move by the round score r, not the total t: at r -50, 100 coins become 50 and 50
// points become 0. Below zero the floors differ: at r -250, 100 coins end at 0 but 10 points at 1.
// When r is 0, t decides between win and loss.
TEST_F(Breakdown, FinalScoreColumns)
{
    struct Case {
        double r;
        std::int32_t t;
        double coins, points;
        int unit;
        double coinsAfter, pointsAfter;
        bool win;
        QString cash, total, tax, finalLine, grade;
    } cases[] = {
        {0, 0, 100, 10, 1, 100, 10, false, QStringLiteral("100金币"), QStringLiteral(" 总分:0金币"),
         QStringLiteral(" "), QStringLiteral("最终分:0金币"), QStringLiteral("        0金币")},
        {0, 5, 100, 10, 1, 100, 10, true, QStringLiteral("100金币"), QStringLiteral(" 总分:5金币"),
         QStringLiteral(" "), QStringLiteral("最终分:0金币"), QStringLiteral("        0金币")},
        {-250, -250, 100, 10, 1, 0, 1, false, QStringLiteral("0金币"), QStringLiteral(" 总分:-250金币"),
         QStringLiteral(" "), QStringLiteral("最终分:-250金币"), QStringLiteral("     -250金币")},
        {-50, -50, 100, 50, 0, 50, 0, false, QStringLiteral("50金条"), QStringLiteral(" 总分:-50金条"),
         QStringLiteral(" "), QStringLiteral("最终分:-50金条"), QStringLiteral("      -50金条")},
        {300, 291, 0, 0, 2, 300, 300, true, QStringLiteral("300金条"), QStringLiteral(" 总分:291金条"),
         QStringLiteral(" 扣税：3%"), QStringLiteral("最终分:300金条"), QStringLiteral("      300金条")},
        // Only the flag's low byte counts; a long amount is not padded.
        {1234567890, 1, 0, 0, 0x101, 1234567890, 1234567890, true, QStringLiteral("1234567890金币"),
         QStringLiteral(" 总分:1金币"), QStringLiteral(" 扣税：3%"), QStringLiteral("最终分:1234567890金币"),
         QStringLiteral("1234567890金币")},
    };
    for (const Case& c : cases) {
        Data.RoundScore[1] = c.r;
        Data.SeatRec[1].TotalScore = c.t;
        Data.Player[1].Coins = c.coins;
        Data.Player[1].Points = c.points;
        Data.Player[1].Wins = 7;
        Data.Player[1].Losses = 9;
        set(1, 13, c.unit);
        const FinalScoreColumn col = FinalScoreColumns()[1];
        EXPECT_EQ(col.coins, c.coinsAfter) << c.r;
        EXPECT_EQ(col.points, c.pointsAfter) << c.r;
        EXPECT_EQ(col.wins, c.win ? 8 : 7) << c.r;
        EXPECT_EQ(col.losses, c.win ? 9 : 10) << c.r;
        EXPECT_EQ(col.cash, c.cash);
        // The list has six entries with or without tax; a single space stands in for a missing tax
        // line. In the taxed case of 300, the total 291 is 300 less 3%.
        EXPECT_EQ(col.state, (QStringList{QStringLiteral("========================"), QString(), c.total, QString(),
                                          c.tax, QString()}));
        EXPECT_EQ(col.finalLine, c.finalLine);
        // The amount is right-aligned to nine characters: 300 gets six spaces, -250 five, and the
        // ten digits of 1234567890 none.
        EXPECT_EQ(col.grade, c.grade);
    }
    // The counters stop short of overflowing.
    Data.RoundScore[1] = 10;
    // TotalScore is still 1 from the last case, so this counts as a win and would push Wins past
    // the 32-bit limit.
    Data.Player[1].Wins = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(FinalScoreColumns(), RuntimeError);
}

// ShowFinalScores writes to the boards and the main form, so this test needs the table fixture and
// not just filled tables.
class FinalScores : public test::TableTest {};

TEST_F(FinalScores, AWinnerAlreadyShownStaysAndTheRowsGoToTheBoards)
{
    Data.RoundNo = 12;
    // Position 1 has the top score below, so a winner picked afresh from the scores would not be
    // 2.
    Data.WinnerPos = 2;
    Data.RoundScore = {0, 100, -100, 0};
    for (size_t p = 0; p < 4; ++p)
        Data.ResultTable[p][13] = 1;
    ShowFinalScores();
    EXPECT_EQ(Data.WinnerPos, 2);
    EXPECT_EQ(Hero().Num->Items(), QStringList{QStringLiteral("          12")});
    EXPECT_EQ(Hero().Grade(1).Items(), QStringList{QStringLiteral("      100金币")});
    // Position 1 fills two lists: State(1) with the six state lines and State(5), four further on,
    // with its final line.
    EXPECT_EQ(Score().State(5).Items(), QStringList{QStringLiteral("最终分:100金币")});
    EXPECT_EQ(Score().State(1).ListCount(), 6);
    EXPECT_EQ(MainForm().Cash(2).Caption(), QStringLiteral("0金币"));
}

} // namespace
} // namespace jc
