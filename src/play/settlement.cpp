/*
 * Turns the result tables of a finished hand into text for the boards and brings the players'
 * balances up to date. RoundResultLines and FinalScoreColumns only compute; ShowRoundResult and
 * ShowFinalScores write to the boards and to Data. Both append to the same lists, so the totals
 * stand below the breakdown only if ShowRoundResult runs first. Each is meant for one run per
 * hand: the first overwrites the givers it has read, the second adds the round score to the stored
 * balances. ShowFinalScores ends by opening the wait for the next hand.
 */
#include "play/settlement.h"

#include <limits>

#include "connection/profile.h"
#include "platform/runtime_error.h"
#include "play/boards.h"
#include "shell/buttons.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/helpers.h"
#include "table/tile_pictures.h"

namespace jc {

namespace {

// Amounts are worked out in 64 bits: base scores and multipliers reach
// 32767 each, and every line must show the true amount.
using Amount = std::int64_t;

const QString kDashes = QStringLiteral(" -------------------  ");
const QString kCoin = QStringLiteral("金币");

QString N(Amount v) { return QString::number(v); }

std::int16_t row(int p, int r) { return Data.ResultTable[static_cast<size_t>(p)][static_cast<size_t>(r)]; }
// These return Amount so that products are formed in 64 bits: 32767 * 32767 * 100 is 107367628900,
// far beyond 32 bits. Row 0 selects the kind of win, row 1 is the signed multiplier, row 2 the pao
// count and row 11 the base score.
Amount K(int p) { return row(p, 0); }
Amount M(int p) { return row(p, 1); }
Amount P(int p) { return row(p, 2); }
Amount B(int p) { return row(p, 11); }
bool dealer(int p) { return Data.SeatRec[static_cast<size_t>(p)].DealerFlag; }

std::int16_t gang(int p, int section, int r)
{
    return Data.GangTable[static_cast<size_t>(p)][static_cast<size_t>(GangRow(section, r))];
}

int positionOf(std::int16_t seatBit) { return ScreenPosition(static_cast<std::uint8_t>(seatBit)); }

// A kong between owner i and giver g; one between the dealer and another
// seat counts that other seat's pao count.
Amount kongAmount(int i, int g)
{
    // The owner's base is used in all three cases. With base 5, a dealer owner and a giver with
    // pao 2 give 3 * 5 * 100 = 1500; two non-dealers give 500; a dealer giver and an owner with
    // pao 1 give 1000.
    if (dealer(i))
        return (P(g) + 1) * B(i) * 100;
    if (!dealer(g))
        return B(i) * 100;
    return (P(i) + 1) * B(i) * 100;
}

// Collects the lines of the four seats side by side. Rows stay level across the lists only while
// each step adds the same number of lines to every seat, which is what the fillers and blank lines
// are for.
class Columns {
public:
    void add(int p, const QString& line) { lines_[static_cast<size_t>(p)] << line; }
    void addAll(const QString& line)
    {
        for (int p = 0; p < 4; ++p)
            add(p, line);
    }
    // The owner's line, the giver's and a filler in every other column.
    void addPair(int i, const QString& own, int g, const QString& giver, const QString& filler)
    {
        add(i, own);
        add(g, giver);
        for (int p = 0; p < 4; ++p)
            if (p != i && p != g)
                add(p, filler);
    }
    // Moves the lists out, so it has to be the last call on the object.
    std::array<QStringList, 4> take() { return std::move(lines_); }

private:
    std::array<QStringList, 4> lines_;
};

void winKindLines(Columns& c, int i)
{
    const Amount k = K(i);
    // Kind 1 prints no amount here. When row 10 is set, seats with a multiplier get no line at
    // all, and the self-draw step further down writes their amounts.
    if (k == 1) {
        for (int p = 0; p < 4; ++p) {
            if (M(p) == 0)
                c.add(p, QString());
            else if (row(i, 10) == 0)
                c.add(p, QStringLiteral("   屁胡"));
        }
        return;
    }
    QString plain;
    switch (k) {
    case 2: plain = QStringLiteral("   碰碰胡"); break;
    case 3: plain = QStringLiteral("   清一色"); break;
    case 4: plain = QStringLiteral("   七对"); break;
    case 6: plain = QStringLiteral("   清一色碰碰胡"); break;
    case 7: plain = QStringLiteral("   清一色七对"); break;
    default: break;
    }
    // These kinds only name the win; the amounts come from the discard or self-draw steps.
    if (!plain.isEmpty()) {
        for (int p = 0; p < 4; ++p)
            c.add(p, M(p) != 0 ? plain : QString());
        return;
    }
    // These kinds carry their amount in the same line. The sign comes from the multiplier: base 5
    // with multiplier -2 prints -1000. An unlisted kind adds nothing.
    QString paid;
    switch (k) {
    case 17: paid = QStringLiteral("   杠开: "); break;
    case 19: paid = QStringLiteral(" 杠开清一色: "); break;
    case 64: paid = QStringLiteral(" 抢杠: "); break;
    default: return;
    }
    for (int p = 0; p < 4; ++p)
        c.add(p, M(p) != 0 ? paid + N(B(p) * M(p) * 100) + kCoin : QString());
}

} // namespace

// Reads Data without changing it. The kong tables must still hold the givers as seat bits, so this
// has to run before ShowRoundResult converts them.
std::array<QStringList, 4> RoundResultLines()
{
    Columns c;
    for (int p = 0; p < 4; ++p) {
        c.add(p, QStringLiteral("   基本分： ") + N(B(p) * 100) + QStringLiteral(" 金币"));
        c.add(p, QStringLiteral("   跑  牌： ") + N(P(p)) + QStringLiteral("个跑"));
        c.add(p, kDashes);
    }
    if (Data.DrawGame)
        c.addAll(QStringLiteral("         黄庄"));

    for (int i = 0; i < 4; ++i)
        winKindLines(c, i);

    for (int p = 0; p < 4; ++p)
        c.add(p, dealer(p) ? QStringLiteral("         庄家   ") : QStringLiteral(" "));

    // Row 6 equal to 1 marks the seat that pays for the discard. Its minus sign is not written
    // here but comes from a negative multiplier, while seats with multiplier 0 get a blank line to
    // keep the rows level.
    for (int i = 0; i < 4; ++i) {
        if (row(i, 6) != 1)
            continue;
        for (int p = 0; p < 4; ++p)
            if (M(p) > 0)
                c.add(p, QStringLiteral(" 吃炮：") + N(B(p) * M(p) * 100) + kCoin);
        c.add(i, QStringLiteral(" 点炮：") + N(B(i) * M(i) * 100) + kCoin);
        for (int p = 0; p < 4; ++p)
            if (M(p) == 0)
                c.add(p, QStringLiteral(" "));
    }

    for (int i = 0; i < 4; ++i) {
        if (row(i, 7) != 1)
            continue;
        // The marked seat pays three times its own base and the others each show their own base
        // once: with base 5 throughout, -1500 against three times 500.
        c.add(i, QStringLiteral(" 抬庄：-") + N(B(i) * 3 * 100) + kCoin);
        for (int p = 0; p < 4; ++p)
            if (p != i)
                c.add(p, QStringLiteral(" 抬庄：") + N(B(p) * 100) + kCoin);
    }

    for (int i = 0; i < 4; ++i) {
        const Amount k = K(i);
        // Kinds 17 and 19 already had their amounts printed by winKindLines, so listing them here
        // would show the same payment twice.
        if (row(i, 10) <= 0 || k == 17 || k == 18 || k == 19 || k == 22)
            continue;
        c.add(i, QStringLiteral(" 自扳：") + N(B(i) * M(i) * 100) + kCoin);
        for (int p = 0; p < 4; ++p)
            if (p != i)
                c.add(p, QStringLiteral(" 自扳：") + N(B(p) * M(p) * 100) + kCoin);
    }

    c.addAll(kDashes);

    const QString filler = QStringLiteral("  ");
    for (int i = 0; i < 4; ++i) {
        // Entries are groups of three counted from index 1: the giver's seat bit, then the two
        // values that name the tile. Entry k = 2 therefore uses 4, 5 and 6, and a giver of 0 or
        // less marks an empty entry.
        const auto& added = Data.AddGangTable[static_cast<size_t>(i)];
        for (size_t k = 1; k <= 4; ++k) {
            if (added[3 * k - 2] <= 0)
                continue;
            const QString name = TileName(added[3 * k - 1], added[3 * k]);
            const int g = positionOf(added[3 * k - 2]);
            const QString a = N(kongAmount(i, g));
            c.addPair(i, QStringLiteral(" ") + name + QStringLiteral(" 回头杠：") + a + kCoin, g,
                      QStringLiteral(" ") + name + QStringLiteral(" 回头杠：-") + a + kCoin, filler);
        }
    }

    for (int i = 0; i < 4; ++i) {
        for (int k = 1; k <= 4; ++k) {
            // Giver k belongs to the tile in rows 2k - 1 and 2k of the discard section, so k = 3
            // pairs with rows 5 and 6.
            const std::int16_t giver = Data.GangSource[static_cast<size_t>(i)][static_cast<size_t>(k)];
            if (giver <= 0)
                continue;
            const QString name = TileName(gang(i, GangOfDiscard, 2 * k - 1), gang(i, GangOfDiscard, 2 * k));
            const int g = positionOf(giver);
            const QString a = N(kongAmount(i, g));
            c.addPair(i, QStringLiteral(" ") + name + QStringLiteral(" 杠：") + a + kCoin, g,
                      QStringLiteral(" ") + name + QStringLiteral(" 点杠：-") + a + kCoin, filler);
        }
    }

    // The sum of the non-dealers' pao counts, needed only where the dealer owns a concealed kong.
    Amount s = 0;
    for (int j = 0; j < 4; ++j)
        if (!dealer(j))
            s += P(j);
    bool anyDealer = false;
    for (int j = 0; j < 4; ++j)
        anyDealer = anyDealer || dealer(j);
    if (!anyDealer)
        s = 0;
    for (int i = 0; i < 4; ++i) {
        for (int k = 1; k <= 4; ++k) {
            const std::int16_t rank = gang(i, GangConcealed, 2 * k - 1);
            if (rank <= 0)
                continue;
            const QString head = QStringLiteral(" ") + TileName(rank, gang(i, GangConcealed, 2 * k)) +
                                 QStringLiteral(" 暗杠：");
            if (dealer(i)) {
                // s + 3 is the three payers' (pao + 1) added up. With base 5 and pao counts 0, 1
                // and 2, s is 3 and the dealer gets 5 * 2 * 6 * 100 = 6000, matching payments of
                // 1000, 2000 and 3000.
                c.add(i, head + N(B(i) * 2 * (s + 3) * 100) + kCoin);
                for (int p = 0; p < 4; ++p)
                    if (p != i)
                        c.add(p, head + QStringLiteral("-") + N(B(p) * 2 * (P(p) + 1) * 100) + kCoin);
            } else {
                // The first term is the dealer's share, the second that of the two other seats.
                // With base 5 and pao 1 it is 2000 + 2000 = 4000, matched by 2000 from the dealer
                // and 1000 from each of the others.
                c.add(i, head + N(B(i) * 2 * (P(i) + 1) * 100 + B(i) * 4 * 100) + kCoin);
                for (int p = 0; p < 4; ++p) {
                    if (p == i)
                        continue;
                    const Amount pays = dealer(p) ? B(p) * 2 * (P(i) + 1) * 100 : B(p) * 2 * 100;
                    c.add(p, head + QStringLiteral("-") + N(pays) + kCoin);
                }
            }
        }
    }
    return c.take();
}

void ShowRoundResult()
{
    const std::array<QStringList, 4> lines = RoundResultLines();
    ScoreForm& score = Score();
    for (int p = 0; p < 4; ++p)
        for (const QString& line : lines[static_cast<size_t>(p)])
            score.State(p).AddItem(line);
    MainForm().Label_paopai->SetCaption(QString());
    // The givers are read; their seat bits become screen positions.
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = 1; k <= 4; ++k) {
            // Converted in place, so a second pass would take positions for seat bits. A giver at
            // position 0 also becomes 0, the value that marks an empty entry.
            std::int16_t& added = Data.AddGangTable[i][3 * k - 2];
            if (added > 0)
                added = static_cast<std::int16_t>(positionOf(added));
            std::int16_t& exposed = Data.GangSource[i][k];
            if (exposed > 0)
                exposed = static_cast<std::int16_t>(positionOf(exposed));
        }
}

QString UnitText(int p)
{
    // Only the low byte of row 13 decides the unit; a value other than 1 falls to the second one.
    CheckIndex(p, 0, 3, "screen position");
    return (row(p, 13) & 0xFF) == 1 ? QStringLiteral("金币") : QStringLiteral("金条");
}

QString HandNumberRow() { return PadLeft(QString::number(Data.RoundNo), 12); }

namespace {

std::int32_t plusOne(std::int32_t counter)
{
    // Signed overflow is undefined in C++, so a full counter raises an error instead of wrapping.
    if (counter == std::numeric_limits<std::int32_t>::max())
        throw RuntimeError("win or loss counter overflow");
    return counter + 1;
}

} // namespace

// Works out the new balances and texts without storing them, so the caller can apply them after
// all four seats have been computed.
std::array<FinalScoreColumn, 4> FinalScoreColumns()
{
    std::array<FinalScoreColumn, 4> out;
    for (int p = 0; p < 4; ++p) {
        const PlayerInfo& player = Data.Player[static_cast<size_t>(p)];
        FinalScoreColumn& c = out[static_cast<size_t>(p)];
        const double r = Data.RoundScore[static_cast<size_t>(p)];
        const std::int32_t t = Data.SeatRec[static_cast<size_t>(p)].TotalScore;
        const QString unit = UnitText(p);
        c.coins = player.Coins + r;
        // The balance stops at 0: 300 coins and a round score of -500 leave 0, while the final
        // line still shows the full -500.
        if (c.coins < 0)
            c.coins = 0;
        c.wins = player.Wins;
        c.losses = player.Losses;
        // A round score of 0 counts as a win only if the total score is positive; with both at 0
        // it is a loss.
        if (r > 0 || (r == 0 && t > 0))
            c.wins = plusOne(c.wins);
        else
            c.losses = plusOne(c.losses);
        c.points = player.Points + r;
        // Points below zero become 1, not 0: 20 points and a score of -50 give 1, while a result
        // of exactly 0 stays.
        if (c.points < 0)
            c.points = 1;
        c.cash = AmountText(c.coins) + unit;
        c.state << QStringLiteral("========================") << QString()
                << QStringLiteral(" 总分:") + N(t) + unit << QString();
        // A seat without a gain gets a blank instead of the tax line, so each seat adds six lines
        // and the columns stay level.
        c.state << (r > 0 ? QStringLiteral(" 扣税：3%") : QStringLiteral(" ")) << QString();
        c.finalLine = QStringLiteral("最终分:") + AmountText(r) + unit;
        c.grade = PadLeft(AmountText(r), 9) + unit;
    }
    return out;
}

void ShowFinalScores()
{
    HeroForm& hero = Hero();
    hero.Num->AddItem(HandNumberRow());
    // Fills in the winner only if none is recorded yet. The loop does not stop at the first match,
    // so with several positive scores the highest position is kept.
    if (Data.WinnerPos < 0)
        for (int p = 0; p < 4; ++p)
            if (Data.RoundScore[static_cast<size_t>(p)] > 0)
                Data.WinnerPos = static_cast<std::int16_t>(p);

    // All columns are ready before the first player is changed; a counter overflow therefore
    // leaves every balance as it was.
    const std::array<FinalScoreColumn, 4> columns = FinalScoreColumns();
    ScoreForm& score = Score();
    MainFormWindow& f = MainForm();
    for (int p = 0; p < 4; ++p) {
        const FinalScoreColumn& c = columns[static_cast<size_t>(p)];
        PlayerInfo& player = Data.Player[static_cast<size_t>(p)];
        player.Coins = c.coins;
        player.Points = c.points;
        player.Wins = c.wins;
        player.Losses = c.losses;
        f.Cash(p).SetCaption(c.cash);
        for (const QString& line : c.state)
            score.State(p).AddItem(line);
        hero.Grade(p).AddItem(c.grade);
    }
    for (int p = 0; p < 4; ++p)
        score.State(p + 4).AddItem(columns[static_cast<size_t>(p)].finalLine);
    InviteToContinue();
}

void InviteToContinue()
{
    MainFormWindow& f = MainForm();
    // These flags are reset for a spectator too; the prompt and the countdown below are for
    // players only.
    Data.InGame = false;
    Data.AnNiuLocked[2] = false;
    ReleaseHandButtons();
    Data.TablePrepared = false;
    // A spectator continues nothing: the next hand's messages come by themselves.
    if (Data.Spectating)
        return;
    f.Sysmsg(0).Clear();
    f.Sysmsg(0).AddItem(QStringLiteral("请点击【继续】按钮继续游戏！"));
    f.Sysmsg(1).Clear();
    f.Sysmsg(1).AddItem(QStringLiteral("游戏将在15秒内开始"));
    // The wait flag, the tick count and the number of seconds are set together, and the caption
    // has to match Countdown at the start.
    Data.ContinueWait = true;
    Data.ContinueTicks = 0;
    Data.Countdown = 15;
    f.Number->SetCaption(QStringLiteral("15"));
    f.Number->SetForeColorNumber(0xFF00);
    f.Number->SetVisible(true);
    f.Time_Img->SetVisible(true);
    // The order matters: the number is raised after the clock picture, or the picture would cover
    // it.
    f.Time_Img->BringToFront();
    f.Number->BringToFront();
}

} // namespace jc
