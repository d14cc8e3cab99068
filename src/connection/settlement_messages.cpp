// The settlement totals and result items of a hand: decoded into the result
// tables, then the settlement board after the last item.
#include "connection/dispatcher.h"
#include "platform/code_page.h"
#include "platform/runtime_error.h"
#include "play/boards.h"
#include "play/settlement.h"
#include "shell/main_form.h"
#include "table/data.h"
#include "table/helpers.h"

namespace jc {

namespace {

// Collects a hand's outcome over several messages, with ResultCount as the shared counter. Four
// settlement messages store the totals; if all are zero, the invitation to continue follows at
// once. Otherwise result items fill ResultTable, and the sixteenth message completes the kong
// table and shows the board. The constant serves both as the highest item number and as the number
// of messages.
constexpr int kItemsPerHand = 16;
// The limit is the same on both sides, so a total can be negated in 32 bits without overflow.
constexpr std::int64_t kLargestTotal = 2147483647;

std::uint8_t at(int offset) { return Data.InFrame[static_cast<size_t>(offset)]; }

std::uint64_t littleEndian64(int offset)
{
    // Starts at the last byte, the highest: 10 27 followed by six zeros (hex) gives 10000.
    std::uint64_t v = 0;
    for (int k = 7; k >= 0; --k)
        v = v << 8 | at(offset + k);
    return v;
}

// A 16-bit big-endian field that must stay below 32768.
std::int16_t bigEndian15(int offset)
{
    // A high byte of 128 would already mean 32768, too much for the signed result. Bytes 1 and 44
    // give 300.
    if (at(offset) >= 128)
        throw RuntimeError("result field out of range");
    return static_cast<std::int16_t>(at(offset) * 256 + at(offset + 1));
}

// An item's value byte: 129..255 are -127..-1, 128 stays 128.
std::int16_t itemValue(std::uint8_t v) { return static_cast<std::int16_t>(v > 128 ? v - 256 : v); }

void mainResultMessage(int p)
{
    auto& result = Data.ResultTable[static_cast<size_t>(p)];
    const std::int16_t m = bigEndian15(86);
    // Item 2's stored value serves as the sign here: 1 keeps m, 0 negates it. It must therefore be
    // decoded before this call.
    if (result[1] == 1)
        result[1] = m;
    else if (result[1] == 0)
        result[1] = static_cast<std::int16_t>(-m);
    result[11] = bigEndian15(92);
    for (size_t k = 1; k <= 4; ++k) {
        // Sources come from bytes 40 to 43; bytes 56 to 59 go to columns 1, 4, 7 and 10 of the
        // added kongs.
        Data.GangSource[static_cast<size_t>(p)][k] = at(39 + static_cast<int>(k));
        Data.AddGangTable[static_cast<size_t>(p)][3 * k - 2] = at(55 + static_cast<int>(k));
    }
    double score = 0;
    for (int k = 7; k >= 0; --k)
        score = score * 256 + at(16 + k);
    // Byte 13 is also the value of item 15; 0 there makes the score negative.
    if (at(13) == 0)
        score = -score;
    Data.RoundScore[static_cast<size_t>(p)] = score;

    QString title;
    // At most eight two-byte characters, ended early by a zero lead byte.
    for (int j = 0; j <= 14 && at(24 + j) != 0; j += 2)
        title += DoubleByteChar(at(24 + j), at(25 + j));
    Data.Player[static_cast<size_t>(p)].LevelTitle = title;
    MainForm().Level(p).SetCaption(title);
}

} // namespace

void OnSettlement(const MsgRec& msg)
{
    const int p = ScreenPosition(msg.Seat);
    if (at(24) == 1)
        Data.DrawGame = true;
    ScoreForm& score = Score();
    score.State(p).Clear();
    score.State(p + 4).Clear();

    const auto amount = static_cast<std::int64_t>(littleEndian64(16));
    if (amount < -kLargestTotal || amount > kLargestTotal)
        throw RuntimeError("settlement total out of range");
    const auto total = static_cast<std::int32_t>(amount);
    Data.SeatRec[static_cast<size_t>(p)].TotalScore = msg.Value[1] == 0 ? -total : total;

    if (++Data.ResultCount != 4)
        return;
    // Back to 0 so that the result items are counted afresh.
    Data.ResultCount = 0;
    for (const SeatState& seat : Data.SeatRec)
        if (seat.TotalScore != 0)
            return;  // the result items follow
    InviteToContinue();
}

void OnResultItem(const MsgRec& msg)
{
    const int p = ScreenPosition(msg.Seat);
    for (int pair = 0; pair < 4; ++pair) {
        const int item = at(8 + 2 * pair);
        // Items are numbered from 1, columns from 0; other numbers are skipped.
        if (item >= 1 && item <= kItemsPerHand)
            Data.ResultTable[static_cast<size_t>(p)][static_cast<size_t>(item - 1)] = itemValue(at(9 + 2 * pair));
    }
    if (at(12) == 15)
        mainResultMessage(p);

    if (++Data.ResultCount != kItemsPerHand)
        return;
    // The added kongs' tiles, as the claim display booked them.
    for (size_t i = 0; i < 4; ++i)
        for (int k = 1; k <= 4; ++k) {
            auto& added = Data.AddGangTable[i];
            // Fills the two columns after each source: for k = 2, columns 5 and 6 from kong tiles
            // 3 and 4.
            added[static_cast<size_t>(3 * k - 1)] = Data.GangTable[i][static_cast<size_t>(GangRow(GangAdded, 2 * k - 1))];
            added[static_cast<size_t>(3 * k)] = Data.GangTable[i][static_cast<size_t>(GangRow(GangAdded, 2 * k))];
        }
    ScoreForm& score = Score();
    if (!MainForm().IsMinimized())
        score.Show();
    ShowRoundResult();
    ShowFinalScores();
}

} // namespace jc
