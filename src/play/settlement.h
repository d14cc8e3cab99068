#pragma once
// The settlement breakdown and the final scores of a hand. What each column
// of the boards gets is worked out by plain functions over the shared tables;
// ShowRoundResult and ShowFinalScores then write it to the boards.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace jc {

// The breakdown lines of the four screen positions, in the order they are
// appended to Score.State(p). Reads the result and kong tables; changes
// nothing.
std::array<QStringList, 4> RoundResultLines();

// What the final scores give one position.
struct FinalScoreColumn {
    double coins = 0;
    double points = 0;
    std::int32_t wins = 0;
    std::int32_t losses = 0;
    QString cash;       // the coin caption on the table
    QStringList state;  // appended to Score.State(p): total and tax lines
    QString finalLine;  // appended to Score.State(p + 4)
    QString grade;      // the position's row on the hand-history board
};

// The final scores of the four positions from the players' records and the
// hand's amounts. Changes nothing.
std::array<FinalScoreColumn, 4> FinalScoreColumns();
// The hand-number row of the hand-history board.
QString HandNumberRow();
// "金币" or "金条", from position p's unit flag.
QString UnitText(int p);

// Fills the settlement board's breakdown lists from the result tables.
void ShowRoundResult();
// Applies the hand's amounts, writes the history row and starts the continue
// countdown.
void ShowFinalScores();
// The hand is over: the start/continue button free again and, unless only
// watching, the continue prompt and the 15-second continue countdown.
void InviteToContinue();

} // namespace jc
