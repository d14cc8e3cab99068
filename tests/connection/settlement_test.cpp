// Whole hands' settlements through the frame reader and the dispatcher:
// every column of the settlement board, the final scores, the history row
// and the continue prompt, against tables worked out by hand.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "connection/dispatcher.h"
#include "connection/server_frames.h"
#include "game_server/scenario.h"
#include "play/boards.h"
#include "shell/main_form.h"
#include "support/fakes.h"
#include "table/data.h"

namespace jc {
namespace {

using test::Deliver;
using test::PutBytes;
using test::PutNumber;
using test::ServerFrame;

// The own seat is bit 1; the others sit at positions 1 (bit 8), 2 (bit 4)
// and 3 (bit 2).
constexpr int kBit[4] = {1, 8, 4, 2};

// What the server sends for one position.
struct SeatResult {
    // Signed here, but the wire carries a magnitude and a sign flag: playSettlement splits -200
    // into 200 and sign 0. The board's total line shows this value, while the final score and the
    // coins follow amount, so a test may set the two apart.
    std::int64_t total = 0;
    int kind = 0;             // item 1
    int multiplierSign = 1;   // item 2: 1 +, 0 -
    int multiplier = 0;       // bytes 86..87
    int pao = 0;              // item 3
    int discarded = 0;        // item 7
    int raised = 0;           // item 8
    int selfDraw = 0;         // item 11
    int base = 1;             // bytes 92..93
    int unit = 1;             // item 14
    std::int64_t amount = 0;  // the signed hand amount
    // Entry k belongs to the k-th exposed kong of this position, in the order bookKong numbers
    // them from 1; 0 leaves the slot unused. The byte holds a seat bit such as 8, not a position.
    std::array<int, 4> kongGivers{};   // seat bits of the exposed kongs' givers
    std::array<int, 4> addedGivers{};  // and of the added kongs'
};

// Sends the magnitude as eight bytes, low byte first, from byte 16, with the sign as the second
// header value. The cast keeps the bit pattern, so the decoding tests can pass a negative
// magnitude on purpose.
MsgFrame settlementFrame(int seat, std::int64_t magnitude, int sign, int drawn = 0)
{
    MsgFrame f = ServerFrame(MsgSettlement, seat, {0, sign, 0, 0});
    PutNumber(f, 16, static_cast<std::uint64_t>(magnitude), 8);
    f[24] = static_cast<std::uint8_t>(drawn);
    return f;
}

// One result-item frame with four (item, value) pairs.
MsgFrame itemFrame(int seat, std::array<std::pair<int, int>, 4> pairs)
{
    // Item numbers go into bytes 8, 10, 12 and 14, each followed by its value. Values are cut to
    // one byte, so larger numbers have to travel in the payload, as itemFrames does for the
    // multiplier, the base score and the amount.
    MsgFrame f = ServerFrame(MsgResultItem, seat);
    for (size_t i = 0; i < 4; ++i) {
        f[8 + 2 * i] = static_cast<std::uint8_t>(pairs[i].first);
        f[9 + 2 * i] = static_cast<std::uint8_t>(pairs[i].second);
    }
    return f;
}

// The four result-item frames of a position; the last is its main message.
std::array<MsgFrame, 4> itemFrames(int p, const SeatResult& r)
{
    const int seat = kBit[p];
    // Items 1 to 16 go out in order, four to a frame. Items that no test varies are sent as 0, so
    // that each position always delivers exactly four frames and the four positions together make
    // sixteen.
    std::array<MsgFrame, 4> f = {
        itemFrame(seat, {{{1, r.kind}, {2, r.multiplierSign}, {3, r.pao}, {4, 0}}}),
        itemFrame(seat, {{{5, 0}, {6, 0}, {7, r.discarded}, {8, r.raised}}}),
        itemFrame(seat, {{{9, 0}, {10, 0}, {11, r.selfDraw}, {12, 0}}}),
        itemFrame(seat, {{{13, 0}, {14, r.unit}, {15, r.amount < 0 ? 0 : 1}, {16, 0}}}),
    };
    MsgFrame& main = f[3];
    // The amount is split like a total, but its sign goes into item 15: -600 is sent as 600 with
    // item 15 at 0.
    PutNumber(main, 16, static_cast<std::uint64_t>(r.amount < 0 ? -r.amount : r.amount), 8);
    // Multiplier and base score are sent high byte first, the opposite of the eight-byte amounts:
    // a multiplier of 3 becomes 00 03.
    main[86] = static_cast<std::uint8_t>(r.multiplier >> 8);
    main[87] = static_cast<std::uint8_t>(r.multiplier);
    main[92] = static_cast<std::uint8_t>(r.base >> 8);
    main[93] = static_cast<std::uint8_t>(r.base);
    for (size_t k = 0; k < 4; ++k) {
        main[40 + k] = static_cast<std::uint8_t>(r.kongGivers[k]);
        main[56 + k] = static_cast<std::uint8_t>(r.addedGivers[k]);
    }
    return f;
}

// Stands twice in a column with a breakdown: after the base score and stake lines, and again after
// the win, dealer and raise lines. Kong lines come after the second one.
const QString kDashes = QStringLiteral(" -------------------  ");
const QString kRule = QStringLiteral("========================");

// The lines the final scores append after the breakdown.
QStringList totalLines(const QString& total, bool tax)
{
    // Always six lines. The tests that index or slice a column from its end count on that number.
    return {kRule, QString(), QStringLiteral(" 总分:") + total, QString(),
            tax ? QStringLiteral(" 扣税：3%") : QStringLiteral(" "), QString()};
}

// Puts the table into the middle of a hand with known seats and balances, so that each test can
// state the result of a settlement as plain sums.
class Settlement : public test::TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        // These bits must agree with kBit: frames name a seat by its bit, and the expectations
        // name it by its position.
        Data.SeatRec[0].SeatBit = 1;
        for (int p = 1; p < 4; ++p)
            Data.SeatRec[static_cast<size_t>(p)].SeatBit = static_cast<std::uint8_t>(kBit[p]);
        Data.RoundNo = 1;
        // This flag and the next two are what the end of a hand clears. They start out true so
        // that expectContinuePrompt sees a real change.
        Data.InGame = true;
        Data.AnNiuLocked[2] = true;
        Data.TablePrepared = true;
        for (int p = 0; p < 4; ++p) {
            PlayerInfo& pl = Data.Player[static_cast<size_t>(p)];
            // The start values behind the expected results: a gain of 600 gives 10600 coins and
            // 1100 points, and a win or a loss moves 10 to 11 or 20 to 21.
            pl.Coins = 10000;
            pl.Points = 500;
            pl.Wins = 10;
            pl.Losses = 20;
        }
    }

    // Only sets the flag and clears no earlier dealer, so call it once per SetUp.
    void setDealer(int p) { Data.SeatRec[static_cast<size_t>(p)].DealerFlag = true; }
    // Books a kong as the claim display would. A section's row 0 counts its kongs, and kong k,
    // counted from 1, has its rank in row 2k-1 and its suit in row 2k: rows 1 and 2 for the first,
    // 3 and 4 for the second. Suits are 1 for honours, 2 for 条, 4 for 万 and 8 for 筒.
    void bookKong(int p, int section, int k, int rank, int suit)
    {
        auto& g = Data.GangTable[static_cast<size_t>(p)];
        g[static_cast<size_t>(GangRow(section, 0))] += 1;
        g[static_cast<size_t>(GangRow(section, 2 * k - 1))] = static_cast<std::int16_t>(rank);
        g[static_cast<size_t>(GangRow(section, 2 * k))] = static_cast<std::int16_t>(suit);
    }

    // The whole series: four totals, then (positions in the order 3, 0, 1, 2)
    // the sixteen result items.
    void playSettlement(const std::array<SeatResult, 4>& r, int drawn = 0)
    {
        for (int p = 0; p < 4; ++p) {
            // The totals go first because the board prints them when the sixteenth item arrives; a
            // total of -200 is sent as 200 with sign 0.
            const std::int64_t t = r[static_cast<size_t>(p)].total;
            Deliver(settlementFrame(kBit[p], t < 0 ? -t : t, t < 0 ? 0 : 1, drawn));
        }
        for (int p : {3, 0, 1, 2})
            for (const MsgFrame& f : itemFrames(p, r[static_cast<size_t>(p)]))
                Deliver(f);
    }

    // Score's lists 0 to 3 hold the breakdown of each position, and lists 4 to 7 hold the final
    // scores of the same positions.
    QStringList column(int p) const { return Score().State(p).Items(); }
    void expectColumn(int p, const QStringList& want) const
    {
        EXPECT_EQ(column(p), want) << "column " << p;
    }
    QStringList finalColumn(int p) const { return Score().State(p + 4).Items(); }

    // Checks the state after the own player's hand has ended. With countdown false it expects
    // ContinueWait to be off and leaves the clock unchecked.
    void expectContinuePrompt(bool countdown)
    {
        MainFormWindow& f = MainForm();
        EXPECT_FALSE(Data.InGame);
        EXPECT_FALSE(Data.AnNiuLocked[2]);
        EXPECT_FALSE(Data.TablePrepared);
        EXPECT_EQ(f.Sysmsg(0).Items(), QStringList{QStringLiteral("请点击【继续】按钮继续游戏！")});
        EXPECT_EQ(f.Sysmsg(1).Items(), QStringList{QStringLiteral("游戏将在15秒内开始")});
        EXPECT_EQ(Data.ContinueWait, countdown);
        if (countdown) {
            EXPECT_EQ(Data.ContinueTicks, 0);
            // Has to agree with the 15 seconds named in the second system line.
            EXPECT_EQ(Data.Countdown, 15);
            EXPECT_EQ(f.Number->Caption(), QStringLiteral("15"));
            EXPECT_EQ(f.Number->ForeColorNumber(), 0xFF00);
            EXPECT_TRUE(f.Number->Visible());
            EXPECT_TRUE(f.Time_Img->Visible());
            EXPECT_GT(f.Number->StackIndex(), f.Time_Img->StackIndex());
        }
    }
};

TEST_F(Settlement, DealerSelfDrawnPlainHand)
{
    setDealer(0);
    std::array<SeatResult, 4> r;
    // Each loser pays base 1, shown as 100, times multiplier 2, which is 200. The winner's
    // multiplier of 6 is the sum of the three, giving 600.
    r[0] = {.total = 600, .kind = 1, .multiplier = 6, .selfDraw = 1, .amount = 600};
    for (int p = 1; p < 4; ++p)
        r[static_cast<size_t>(p)] = {.total = -200, .multiplierSign = 0, .multiplier = 2, .amount = -200};
    playSettlement(r);

    const QStringList head = {QStringLiteral("   基本分： 100 金币"), QStringLiteral("   跑  牌： 0个跑"), kDashes};
    // A plain hand won by self-draw has no kind line; the self-draw lines
    // carry the amounts.
    expectColumn(0, head + QStringList{QStringLiteral("         庄家   "), QStringLiteral(" 自扳：600金币"), kDashes} +
                             totalLines(QStringLiteral("600金币"), true));
    for (int p = 1; p < 4; ++p)
        expectColumn(p, head + QStringList{QStringLiteral(" "), QStringLiteral(" 自扳：-200金币"), kDashes} +
                                 totalLines(QStringLiteral("-200金币"), false));
    EXPECT_EQ(finalColumn(0), QStringList{QStringLiteral("最终分:600金币")});
    EXPECT_EQ(finalColumn(3), QStringList{QStringLiteral("最终分:-200金币")});

    // 10000 + 600 coins and 500 + 600 points for the winner; each loser goes from 10000 to 9800.
    EXPECT_EQ(Data.Player[0].Coins, 10600);
    EXPECT_EQ(Data.Player[0].Points, 1100);
    EXPECT_EQ(Data.Player[0].Wins, 11);
    EXPECT_EQ(Data.Player[1].Coins, 9800);
    EXPECT_EQ(Data.Player[1].Losses, 21);
    EXPECT_EQ(MainForm().Cash(0).Caption(), QStringLiteral("10600金币"));
    EXPECT_EQ(Data.WinnerPos, 0);
    EXPECT_EQ(Hero().Num->Items(), QStringList{QStringLiteral("           1")});
    // The number is padded on the left to nine characters: six spaces before 600, five before
    // -200.
    EXPECT_EQ(Hero().Grade(0).Items(), QStringList{QStringLiteral("      600金币")});
    EXPECT_EQ(Hero().Grade(2).Items(), QStringList{QStringLiteral("     -200金币")});
    EXPECT_TRUE(Score().Visible());
    expectContinuePrompt(true);
}

// Totals and amounts are chosen so that they differ from the sums of the lines, which shows where
// each figure comes from. Position 2 has lines worth 600 + 200, a total line of 970, and a final
// score of 1000.
TEST_F(Settlement, WinOnADiscardWithPaoStakesAndARaisedDealer)
{
    setDealer(1);
    Data.Player[1].Coins = 500;   // 500 - 600 is floored at 0
    Data.Player[1].Points = 100;  // 100 - 600 becomes 1
    std::array<SeatResult, 4> r;
    r[0] = {.total = 200, .pao = 2, .base = 2, .unit = 1, .amount = 200};
    // The raised dealer pays base 200 to each of the three others, hence -600 here and 200 in
    // every other column. Unit 0 makes the total read 金条, as unit 2 does for position 2; only unit
    // 1 gives 金币.
    r[1] = {.total = -600, .pao = 1, .raised = 1, .base = 2, .unit = 0, .amount = -600};
    r[2] = {.total = 970, .kind = 2, .multiplier = 3, .base = 2, .unit = 2, .amount = 1000};
    r[3] = {.total = -630, .multiplierSign = 0, .multiplier = 3, .pao = 1, .discarded = 1, .base = 2, .amount = -600};
    playSettlement(r);

    auto head = [](int pao) {
        return QStringList{QStringLiteral("   基本分： 200 金币"), QStringLiteral("   跑  牌： %1个跑").arg(pao), kDashes};
    };
    expectColumn(0, head(2) + QStringList{QString(), QStringLiteral(" "), QStringLiteral(" "),
                                               QStringLiteral(" 抬庄：200金币"), kDashes} +
                             totalLines(QStringLiteral("200金币"), true));
    expectColumn(1, head(1) + QStringList{QString(), QStringLiteral("         庄家   "), QStringLiteral(" "),
                                               QStringLiteral(" 抬庄：-600金币"), kDashes} +
                             totalLines(QStringLiteral("-600金条"), false));
    expectColumn(2, head(0) + QStringList{QStringLiteral("   碰碰胡"), QStringLiteral(" "),
                                               QStringLiteral(" 吃炮：600金币"), QStringLiteral(" 抬庄：200金币"), kDashes} +
                             totalLines(QStringLiteral("970金条"), true));
    // Position 3 sent kind 0 and still shows the winner's hand name, because it gave the discard.
    // Its multiplier of 3 with sign 0 gives -3 x 200 = -600.
    expectColumn(3, head(1) + QStringList{QStringLiteral("   碰碰胡"), QStringLiteral(" "),
                                               QStringLiteral(" 点炮：-600金币"), QStringLiteral(" 抬庄：200金币"), kDashes} +
                             totalLines(QStringLiteral("-630金币"), false));
    // The final score keeps the full -600 even though the coins stop at 0. It also shows the
    // amount where the total line shows the total, as the 1000 against 970 of position 2 makes
    // plain.
    EXPECT_EQ(finalColumn(1), QStringList{QStringLiteral("最终分:-600金条")});
    EXPECT_EQ(finalColumn(2), QStringList{QStringLiteral("最终分:1000金条")});

    EXPECT_EQ(Data.Player[1].Coins, 0);
    EXPECT_EQ(Data.Player[1].Points, 1);
    EXPECT_EQ(MainForm().Cash(1).Caption(), QStringLiteral("0金条"));
    EXPECT_EQ(MainForm().Cash(2).Caption(), QStringLiteral("11000金条"));
    EXPECT_EQ(Hero().Grade(1).Items(), QStringList{QStringLiteral("     -600金条")});
    // The last position with a positive amount is taken as the winner.
    EXPECT_EQ(Data.WinnerPos, 2);
}

// With base 200, an exposed or added kong costs its giver 200, and a concealed one costs each
// other position 400. Between the dealer and another position this is multiplied by 1 plus that
// position's stake: position 1, with stake 2, pays 600 for the dealer's 5条 and 1200 for the
// concealed 东风, while position 3, with stake 0, pays 400.
TEST_F(Settlement, KongsOfEveryKindByDealerAndNonDealer)
{
    setDealer(0);
    bookKong(0, GangOfDiscard, 1, 5, 2);  // 5条 from position 1
    bookKong(0, GangConcealed, 1, 1, 1);  // 东风
    bookKong(1, GangOfDiscard, 1, 9, 8);  // 9筒 from position 3; a second one never booked
    bookKong(1, GangAdded, 1, 3, 4);      // 3万 on a peng from position 2
    bookKong(2, GangAdded, 1, 7, 1);      // 白板 on a peng from the dealer
    bookKong(2, GangConcealed, 1, 2, 8);  // 2筒
    bookKong(3, GangOfDiscard, 1, 4, 1);  // 北风 from the dealer

    std::array<SeatResult, 4> r;
    // Giver 8 is position 1, the source of the dealer's 5条. The givers in these rows must match
    // the bookings above, entry by entry.
    r[0] = {.total = -800, .multiplierSign = 0, .multiplier = 2, .base = 2, .amount = -800, .kongGivers = {8}};
    r[1] = {.total = -1800, .multiplierSign = 0, .multiplier = 1, .pao = 2, .base = 2, .amount = -1800,
            .kongGivers = {2, 2}, .addedGivers = {4}};
    r[2] = {.total = 1200, .multiplierSign = 0, .multiplier = 1, .pao = 1, .base = 2, .amount = 1200,
            .addedGivers = {1}};
    // The winner's multiplier of 4 gives 800, the sum of what the others pay with multipliers 2, 1
    // and 1: 400 + 200 + 200.
    r[3] = {.total = 1400, .kind = 17, .multiplier = 4, .selfDraw = 1, .base = 2, .amount = 1400, .kongGivers = {1}};
    playSettlement(r);

    auto head = [](int pao) {
        return QStringList{QStringLiteral("   基本分： 200 金币"), QStringLiteral("   跑  牌： %1个跑").arg(pao), kDashes};
    };
    // Every column keeps one line per kong, in the same order: added, exposed, then concealed, and
    // by position within each group. A position that neither gains nor pays for a kong gets this
    // blank line, so the rows stay level across the four columns.
    const QString gap = QStringLiteral("  ");
    const QString noDealer = QStringLiteral(" ");
    // The self-drawn kong win carries its amounts in the kind lines, with no
    // self-draw lines; the second exposed kong of position 1 has no tile name.
    expectColumn(0, head(0) + QStringList{QStringLiteral("   杠开: -400金币"), QStringLiteral("         庄家   "), kDashes,
                                               gap, QStringLiteral(" 白板 回头杠：-400金币"),
                                               QStringLiteral(" 5条 杠：600金币"), gap, gap,
                                               QStringLiteral(" 北风 点杠：-200金币"),
                                               QStringLiteral(" 东风 暗杠：2400金币"),
                                               QStringLiteral(" 2筒 暗杠：-800金币")} +
                             totalLines(QStringLiteral("-800金币"), false));
    expectColumn(1, head(2) + QStringList{QStringLiteral("   杠开: -200金币"), noDealer, kDashes,
                                               QStringLiteral(" 3万 回头杠：200金币"), gap,
                                               QStringLiteral(" 5条 点杠：-600金币"), QStringLiteral(" 9筒 杠：200金币"),
                                               QStringLiteral("  杠：200金币"), gap,
                                               QStringLiteral(" 东风 暗杠：-1200金币"),
                                               QStringLiteral(" 2筒 暗杠：-400金币")} +
                             totalLines(QStringLiteral("-1800金币"), false));
    expectColumn(2, head(1) + QStringList{QStringLiteral("   杠开: -200金币"), noDealer, kDashes,
                                               QStringLiteral(" 3万 回头杠：-200金币"),
                                               QStringLiteral(" 白板 回头杠：400金币"), gap, gap, gap, gap,
                                               QStringLiteral(" 东风 暗杠：-800金币"),
                                               QStringLiteral(" 2筒 暗杠：1600金币")} +
                             totalLines(QStringLiteral("1200金币"), true));
    expectColumn(3, head(0) + QStringList{QStringLiteral("   杠开: 800金币"), noDealer, kDashes, gap, gap, gap,
                                               QStringLiteral(" 9筒 点杠：-200金币"), QStringLiteral("  点杠：-200金币"),
                                               QStringLiteral(" 北风 杠：200金币"),
                                               QStringLiteral(" 东风 暗杠：-400金币"),
                                               QStringLiteral(" 2筒 暗杠：-400金币")} +
                             totalLines(QStringLiteral("1400金币"), true));

    // The added kongs' tiles were copied from the claim display's booking,
    // and every giver now names a screen position.
    EXPECT_EQ(Data.AddGangTable[1][2], 3);
    EXPECT_EQ(Data.AddGangTable[1][3], 4);
    EXPECT_EQ(Data.AddGangTable[1][1], 2);
    // Row 1 now holds a position: the giver bit 4 has become 2, and in the next check bit 1 has
    // become 0, the own position.
    EXPECT_EQ(Data.AddGangTable[2][1], 0);
    EXPECT_EQ(Data.GangSource[0][1], 1);
    EXPECT_EQ(Data.GangSource[1][2], 3);
    EXPECT_EQ(Data.GangSource[3][1], 0);
}

// Base 200 stands for 20000. The raise costs 3 x 20000 = 60000, and the dealer's concealed kong
// takes 2 x 20000 from each of three, 120000 in all. Both sums are above 32767.
TEST_F(Settlement, AmountsBeyondSixteenBitsShowInFullAndTheHandEnds)
{
    // A drawn hand at a base score of 200: the raise costs 60,000 and the
    // dealer's concealed kong earns 120,000.
    setDealer(0);
    bookKong(0, GangConcealed, 1, 6, 4);
    std::array<SeatResult, 4> r;
    for (auto& s : r)
        s = {.total = -40000, .base = 200, .amount = -40000};
    r[0].total = r[0].amount = 120000;
    r[1].raised = 1;
    playSettlement(r, 1);

    // The addends are the head, the drawn-hand line, the dealer line, the raise, the dashes, one
    // kong and the six closing lines. It is an assertion because the checks below index into the
    // list.
    ASSERT_EQ(column(0).size(), 3 + 1 + 1 + 1 + 1 + 1 + 6);
    EXPECT_EQ(column(0)[3], QStringLiteral("         黄庄"));
    EXPECT_EQ(column(0)[5], QStringLiteral(" 抬庄：20000金币"));
    EXPECT_EQ(column(1)[5], QStringLiteral(" 抬庄：-60000金币"));
    EXPECT_EQ(column(0)[7], QStringLiteral(" 6万 暗杠：120000金币"));
    EXPECT_EQ(column(2)[7], QStringLiteral(" 6万 暗杠：-40000金币"));
    EXPECT_EQ(finalColumn(0), QStringList{QStringLiteral("最终分:120000金币")});
    // No exit was taken: ending the program would have left a call on the lobby window.
    EXPECT_TRUE(lobby.calls.empty());
    expectContinuePrompt(true);
}

// With all four totals zero no items are awaited, so the fourth total itself has to end the hand.
TEST_F(Settlement, DrawnHandWithEveryTotalZeroEndsAtTheFourthTotal)
{
    for (int p = 0; p < 4; ++p) {
        // Leftover lines in all eight lists show that the lists are really emptied and not merely
        // never filled.
        Score().State(p).AddItem(QStringLiteral("last hand"));
        Score().State(p + 4).AddItem(QStringLiteral("last hand"));
    }
    for (int p = 0; p < 3; ++p)
        Deliver(settlementFrame(kBit[p], 0, 1, 1));
    EXPECT_TRUE(Data.InGame);
    EXPECT_TRUE(Data.DrawGame);
    // The last total carries sign 0 to show that a negative zero still counts as zero.
    Deliver(settlementFrame(kBit[3], 0, 0, 1));

    for (int p = 0; p < 8; ++p)
        EXPECT_TRUE(Score().State(p).Items().isEmpty()) << p;
    EXPECT_FALSE(Score().Visible());
    EXPECT_TRUE(Hero().Num->Items().isEmpty());
    EXPECT_EQ(Data.ResultCount, 0);
    expectContinuePrompt(true);
}

// A spectator has nothing to continue: the system lines stay as they were,
// and no countdown runs, after a drawn hand and after a won one.
TEST_F(Settlement, ASpectatorGetsNeitherThePromptsNorTheCountdown)
{
    Data.Spectating = true;
    // Any value other than 15 would do; it shows that no countdown was started afresh.
    Data.Countdown = 4;
    MainFormWindow& f = MainForm();
    const QStringList lines[2] = {{QStringLiteral("连接服务器成功！")}, {QStringLiteral("欢迎")}};
    for (int i = 0; i < 2; ++i)
        f.Sysmsg(i).AddItem(lines[i].front());
    const auto expectNoPrompt = [&] {
        EXPECT_FALSE(Data.InGame);
        EXPECT_FALSE(Data.AnNiuLocked[2]);
        EXPECT_FALSE(Data.TablePrepared);
        EXPECT_EQ(f.Sysmsg(0).Items(), lines[0]);
        EXPECT_EQ(f.Sysmsg(1).Items(), lines[1]);
        EXPECT_FALSE(Data.ContinueWait);
        EXPECT_EQ(Data.Countdown, 4);
        EXPECT_FALSE(f.Number->Visible());
    };
    for (int p = 0; p < 4; ++p)
        Deliver(settlementFrame(kBit[p], 0, 1));
    expectNoPrompt();

    // The first hand has cleared the flag, so it is set again to make the end of the second hand
    // visible.
    Data.InGame = true;
    std::array<SeatResult, 4> r;
    r[0] = {.total = 100, .amount = 100};
    r[1] = {.total = -100, .amount = -100};
    playSettlement(r);
    EXPECT_EQ(finalColumn(0), QStringList{QStringLiteral("最终分:100金币")});
    expectNoPrompt();
    EXPECT_EQ(Data.SendWritePos, 0);  // no ready message
}

// A single total other than zero, here 5 at position 2, is enough to keep the hand open after the
// fourth total. The total is stored all the same.
TEST_F(Settlement, NonZeroTotalsWaitForTheItems)
{
    for (int p = 0; p < 4; ++p)
        Deliver(settlementFrame(kBit[p], p == 2 ? 5 : 0, 1));
    EXPECT_TRUE(Data.InGame);
    EXPECT_FALSE(Data.ContinueWait);
    EXPECT_TRUE(MainForm().Sysmsg(0).Items().isEmpty());
    EXPECT_EQ(Data.SeatRec[2].TotalScore, 5);
}

// Only the board's visibility depends on the window's state; the lines, scores and coins are
// handled as usual.
TEST_F(Settlement, WhileMinimisedTheBoardIsFilledButStaysHidden)
{
    MainForm().Minimize();
    std::array<SeatResult, 4> r;
    r[0] = {.total = 100, .amount = 100};
    playSettlement(r);
    EXPECT_FALSE(Score().Visible());
    EXPECT_EQ(finalColumn(0), QStringList{QStringLiteral("最终分:100金币")});
    EXPECT_EQ(Data.Player[0].Coins, 10100);
}

// ---- Decoding of single messages ----

TEST_F(Settlement, TotalsDecodeAsSignedSixtyFourBitsWithTheSignFlag)
{
    // The eight bytes are read as a signed number, and sign 0 then negates it: all ones is -1,
    // which sign 0 turns into 1. The last two cases reach the top of the 32-bit range from both
    // sides; one step further is refused, as BadInputEndsThroughTheOwnExitOrIsSkipped shows.
    struct Case {
        std::uint64_t bytes;
        int sign;
        std::int32_t total;
    } cases[] = {
        {0x2710, 1, 10000},
        {0x2710, 0, -10000},
        {~0ULL, 1, -1},
        {~0ULL, 0, 1},
        {2147483647, 1, 2147483647},
        {static_cast<std::uint64_t>(-2147483647LL), 0, 2147483647},
    };
    for (const Case& c : cases) {
        Deliver(settlementFrame(2, static_cast<std::int64_t>(c.bytes), c.sign));
        EXPECT_EQ(Data.SeatRec[3].TotalScore, c.total) << std::hex << c.bytes << " sign " << c.sign;
    }
}

TEST_F(Settlement, ItemValuesPairsAndTheMainMessage)
{
    // Value bytes above 128 are negative; 128 stays 128.
    Deliver(itemFrame(4, {{{4, 200}, {5, 128}, {6, 129}, {9, 255}}}));
    // Item n lands in row n - 1 of its position, and seat bit 4 is position 2. A byte above 128
    // has 256 taken off: 200 becomes -56 and 129 becomes -127.
    EXPECT_EQ(Data.ResultTable[2][3], -56);
    EXPECT_EQ(Data.ResultTable[2][4], 128);
    EXPECT_EQ(Data.ResultTable[2][5], -127);
    EXPECT_EQ(Data.ResultTable[2][8], -1);

    // Item numbers outside 1..16 change no row.
    const auto before = Data.ResultTable;
    Deliver(itemFrame(4, {{{0, 9}, {17, 9}, {255, 9}, {0, 9}}}));
    EXPECT_EQ(Data.ResultTable, before);
    // Row 16 is where item 17 would land if the range were not checked.
    EXPECT_EQ(Data.ResultTable[2][16], 0);

    // Item 2 is the multiplier's sign: 1 +, 0 -, anything else stays.
    for (auto [flag, row1] : std::initializer_list<std::pair<int, int>>{{1, 3}, {0, -3}, {5, 5}}) {
        MsgFrame f = itemFrame(8, {{{2, flag}, {14, 1}, {15, 0}, {16, 0}}});
        f[86] = 0x00;
        f[87] = 0x03;
        f[92] = 0x7F;
        f[93] = 0xFF;
        PutBytes(f, 16, QByteArray::fromHex("1027000000000000"));
        Deliver(f);
        EXPECT_EQ(Data.ResultTable[1][1], row1) << flag;
        // The base score 7F FF ends up in row 11, the row of item 12. The eight amount bytes below
        // read low byte first as 10000, and item 15 at 0 makes that -10000.
        EXPECT_EQ(Data.ResultTable[1][11], 32767);
        EXPECT_EQ(Data.RoundScore[1], -10000);
    }
}

TEST_F(Settlement, TitlesOfTheMainMessage)
{
    // The title starts at byte 24 and ends at the first zero byte or after sixteen bytes. In the
    // third case the last two of the eighteen bytes fall on 40 and 41, where the kong givers
    // begin, so reading on would take them for text.
    struct Case {
        const char* hex;
        QString title;
    } cases[] = {
        {"d0c2cad600", QStringLiteral("新手")},
        {"00d0c2cad6", QString()},
        // No end byte: the sixteen bytes give eight characters and no more.
        {"d0c2cad6d0c2cad6d0c2cad6d0c2cad6d0c2", QStringLiteral("新手新手新手新手")},
    };
    for (const Case& c : cases) {
        MsgFrame f = itemFrame(2, {{{13, 0}, {14, 1}, {15, 1}, {16, 0}}});
        PutBytes(f, 24, QByteArray::fromHex(c.hex));
        Deliver(f);
        EXPECT_EQ(Data.Player[3].LevelTitle, c.title) << c.hex;
        EXPECT_EQ(MainForm().Level(3).Caption(), c.title) << c.hex;
    }
}

TEST_F(Settlement, BadInputEndsThroughTheOwnExitOrIsSkipped)
{
    struct Case {
        const char* what;
        MsgFrame frame;
        bool ends;
    };
    // The lowest 64-bit value has no positive counterpart, so sign 0 cannot be applied to it.
    MsgFrame lowest = settlementFrame(1, std::numeric_limits<std::int64_t>::min(), 0);
    MsgFrame tooLarge = settlementFrame(1, 2147483648LL, 1);
    MsgFrame badMultiplier = itemFrame(1, {{{13, 0}, {14, 1}, {15, 1}, {16, 0}}});
    // Byte 86 is the high byte, which makes the multiplier 0x8000, one above the largest signed
    // 16-bit value. The base score below becomes 0xFF00, or 65280.
    badMultiplier[86] = 0x80;
    MsgFrame badBase = itemFrame(1, {{{13, 0}, {14, 1}, {15, 1}, {16, 0}}});
    badBase[92] = 0xFF;
    MsgFrame badGiver = itemFrame(1, {{{13, 0}, {14, 1}, {15, 1}, {16, 0}}});
    badGiver[40] = 0xFF;
    badGiver[56] = 0x30;
    const Case cases[] = {
        {"the most negative total", lowest, true},
        {"a total above 32 bits", tooLarge, true},
        {"a multiplier of 32768", badMultiplier, true},
        {"a base score above 32767", badBase, true},
        {"givers that are no seat bit", badGiver, false},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh table, whatever the one before left behind. The loop ends with
        // TearDown, so the SetUp after it gives the framework's own TearDown a table to take down.
        SetUp();
        // Makes the skipped case observable: the bad givers are passed over, the sixteenth item
        // still completes the hand, and the final score is written.
        Data.ResultCount = 15;  // the frame is the sixteenth item
        EXPECT_EQ(Ends([&] { Deliver(c.frame); }), c.ends) << c.what;
        if (c.ends)
            EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1) << c.what;
        else
            EXPECT_EQ(Score().State(4).Items(), QStringList{QStringLiteral("最终分:0金币")}) << c.what;
        // Lets the next case count its SC_RESTORE from zero.
        lobby.calls.clear();
        TearDown();
    }
    SetUp();
}

// The board depends on the count of items alone and does not wait for totals. The coins still rise
// by 300 because they follow the amount.
TEST_F(Settlement, TheSixteenthItemBeforeAnyTotalShowsTheBoard)
{
    std::array<SeatResult, 4> r;
    r[0] = {.amount = 300};
    for (int p : {0, 1, 2, 3})
        for (const MsgFrame& f : itemFrames(p, r[static_cast<size_t>(p)]))
            Deliver(f);
    EXPECT_TRUE(Score().Visible());
    // No total came: every total line reads 0.
    EXPECT_EQ(column(0).mid(column(0).size() - 6), totalLines(QStringLiteral("0金币"), true));
    EXPECT_EQ(Data.Player[0].Coins, 10300);
    // A further item of the same hand changes the tables only.
    Deliver(itemFrame(1, {{{1, 3}, {0, 0}, {0, 0}, {0, 0}}}));
    // A second entry would mean that the seventeenth item had settled the hand again.
    EXPECT_EQ(Hero().Num->ListCount(), 1);
}

// The interactive end-of-hand scenario, its frames fed to the client in order
// up to the closing notice: the board it shows in the screenshots.
TEST_F(Settlement, TheScenarioHandEndsWithItsBoard)
{
    // The table is to come from the scenario's frames and not from the SetUp presets. The own
    // account is set after the reset so that it stays in place.
    ResetData();
    Data.SeatRec[0].Account = QStringLiteral("alice");
    const peer::Scenario s = peer::LoadScenario(QStringLiteral(JICHUAN_SOURCE_DIR "/tools/scenarios/settlement.scn"));
    std::vector<MsgFrame> frames;
    for (const peer::Step& step : s.steps)
        if (const auto* w = std::get_if<peer::WriteStep>(&step.action))
            for (qsizetype off = 0; off + FrameSize <= w->bytes.size(); off += FrameSize) {
                // A write step may hold several frames back to back, so it is cut into pieces of
                // FrameSize; a shorter rest at the end is left out.
                MsgFrame f{};
                std::copy_n(reinterpret_cast<const std::uint8_t*>(w->bytes.constData() + off), FrameSize, f.begin());
                frames.push_back(f);
            }
    // Confirms that the frame about to be dropped is the notice. If the scenario gains a frame
    // after it, the test stops here instead of silently losing a different one.
    ASSERT_EQ(frames.back()[3], MsgServerNotice);
    frames.pop_back();
    for (const MsgFrame& f : frames)
        Deliver(f);

    // carol (position 2) dealt and won on dave's (position 1) discard; bob
    // (position 3) raised the dealer.
    const QStringList head = {QStringLiteral("   基本分： 200 金币"), QStringLiteral("   跑  牌： 0个跑"), kDashes};
    // The win pays multiplier 3 x 200 = 600 and the raise adds 200, which gives the 800 of the
    // total line. The raise costs bob 3 x 200.
    expectColumn(2, head + QStringList{QStringLiteral("   碰碰胡"), QStringLiteral("         庄家   "),
                                       QStringLiteral(" 吃炮：600金币"), QStringLiteral(" 抬庄：200金币"), kDashes} +
                        totalLines(QStringLiteral("800金币"), true));
    expectColumn(3, head + QStringList{QString(), QStringLiteral(" "), QStringLiteral(" "),
                                       QStringLiteral(" 抬庄：-600金币"), kDashes} +
                        totalLines(QStringLiteral("-600金币"), false));
    EXPECT_EQ(Hero().Num->Items(), QStringList{QStringLiteral("           1")});
    EXPECT_EQ(MainForm().Cash(2).Caption(), QStringLiteral("9600金币"));
    EXPECT_TRUE(Score().Visible());
    expectContinuePrompt(true);
}

// Each scenario's settlement, its totals and items fed in order: every
// column's breakdown lines (between the two dashed lines) add up to the total
// the server sent for it, and every seat that gains or pays has a line.
TEST_F(Settlement, TheScenariosBreakdownsAddUpToTheirTotals)
{
    // Accepts both colons in use: the full-width one, as in 自扳：600金币, and the plain one with a
    // space, as in 杠开: 800金币. Amounts in 金条 do not match, so the scenarios have to settle in 金币.
    static const QRegularExpression amount(QStringLiteral("[：:] ?(-?[0-9]+)金币$"));
    static const QRegularExpression total(QStringLiteral("^ 总分:(-?[0-9]+)金币$"));
    for (const char* name : {"settlement.scn", "whole-hand.scn"}) {
        SCOPED_TRACE(name);
        // Taking down first pairs with the SetUp already done, by the framework or by the previous
        // scenario. The last pass leaves a table standing for the framework to take down.
        TearDown();
        SetUp();
        const peer::Scenario s =
            peer::LoadScenario(QStringLiteral(JICHUAN_SOURCE_DIR "/tools/scenarios/") + QLatin1String(name));
        for (const peer::Step& step : s.steps)
            if (const auto* w = std::get_if<peer::WriteStep>(&step.action))
                for (qsizetype off = 0; off + FrameSize <= w->bytes.size(); off += FrameSize) {
                    MsgFrame f{};
                    std::copy_n(reinterpret_cast<const std::uint8_t*>(w->bytes.constData() + off), FrameSize,
                                f.begin());
                    // The hand start is only read, not delivered: the low four bits of byte 6 are
                    // the dealer's seat bit, and its index in kBit is the position, so 4 gives
                    // position 2. It comes before the settlement frames, so the flag is set when
                    // the board is built.
                    if (f[3] == MsgHandStart)
                        setDealer(static_cast<int>(std::find(kBit, kBit + 4, f[6] & 15) - kBit));
                    if (f[3] == MsgSettlement || f[3] == MsgResultItem)
                        Deliver(f);
                }
        for (int p = 0; p < 4; ++p) {
            SCOPED_TRACE(p);
            const QStringList lines = column(p);
            // Kong lines stand after the second dashed line, so the sum below takes in no kong
            // amounts.
            const qsizetype from = lines.indexOf(kDashes), to = lines.indexOf(kDashes, from + 1);
            // A missing line gives -1, so both assertions have to hold before the loop uses the
            // two indexes as bounds.
            ASSERT_GE(from, 0);
            ASSERT_GT(to, from);
            int sum = 0, paid = 0;
            for (qsizetype i = from + 1; i < to; ++i)
                if (const auto m = amount.match(lines[i]); m.hasMatch()) {
                    sum += m.captured(1).toInt();
                    ++paid;
                }
            const QStringList totals = lines.filter(total);
            ASSERT_EQ(totals.size(), 1) << lines.join(QLatin1Char('|')).toStdString();
            const int want = total.match(totals.front()).captured(1).toInt();
            // The whole column goes into the failure message, since the sum alone would not show
            // which line is off.
            EXPECT_EQ(sum, want) << lines.join(QLatin1Char('|')).toStdString();
            if (want != 0) {
                EXPECT_GT(paid, 0);
            }
        }
    }
}

} // namespace
} // namespace jc
