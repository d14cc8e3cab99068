// The spine of every announced claim: the kong table, the replacement-tile
// cursor, the first win, the order of the side seats' tiles, and what a
// claim the table cannot hold does.
#include <gtest/gtest.h>

#include "play/claim_fixture.h"
#include "connection/lobby.h"
#include "play/boards.h"

namespace jc {
namespace {

using test::ClaimTable;

class ClaimDisplay : public ClaimTable {
protected:
    // Row 0 of a section holds the number of kongs; rank and suit of kong k follow in rows 2k - 1
    // and 2k.
    int Gang(int pos, int section, int r) { return Data.GangTable[static_cast<size_t>(pos)][GangRow(section, r)]; }
};

TEST(KongTable, EachKindInItsOwnSectionFromTheTileTheServerNames)
{
    ResetData();
    // A tile keeps its rank in the low four bits and its suit in the next four, so 0x47 is rank 7,
    // suit 4. The unused tiles of a case differ from the expected one: reading tile 0 of the first
    // case would give 3 and 2.
    const struct {
        int pos, kind, section;
        std::array<std::int16_t, 3> tiles;
        int rank, suit;
    } cases[] = {
        {0, ClaimMingGang, GangOfDiscard, {0x23, 0x47, 0x11}, 7, 4},   // tile 1
        {1, ClaimAnGang, GangConcealed, {0x23, 0x89, 0x11}, 9, 8},     // tile 1
        {2, ClaimAddGang, GangAdded, {0, 0, 0x15}, 5, 1},              // tile 2
        {3, ClaimAddGang, GangAdded, {0, 0, 0x2000 | 0x26}, 6, 2},     // flag bits ignored
    };
    for (const auto& c : cases) {
        BookKong(c.pos, static_cast<std::int16_t>(c.kind), c.tiles);
        const auto& rows = Data.GangTable[static_cast<size_t>(c.pos)];
        EXPECT_EQ(rows[GangRow(c.section, 0)], 1) << c.kind;
        EXPECT_EQ(rows[GangRow(c.section, 1)], c.rank) << c.kind;
        EXPECT_EQ(rows[GangRow(c.section, 2)], c.suit) << c.kind;
    }
    // The whole table is copied, so a stray write to any seat or section would show up.
    const auto before = Data.GangTable;
    for (int kind : {1, 4, 8, 128, 2, 200})
        BookKong(1, static_cast<std::int16_t>(kind), {0x11, 0x11, 0x11});
    EXPECT_EQ(Data.GangTable, before) << "other kinds book nothing";
}

TEST_P(ClaimDisplay, SixOneTileKongsOfOneSeatAreAllBooked)
{
    DealOther(2, 13);
    Data.WildTile = 0x29;
    // What the settlement reads of the other sections stays as it was.
    Data.GangTable[2][GangRow(GangConcealed, 0)] = 1;
    Data.GangTable[2][GangRow(GangConcealed, 1)] = 3;
    const int tiles[] = {0x15, 0x15, 0x29, 0x15, 0x29, 0x15};
    for (int t : tiles)
        Claim(2, ClaimAddGang, 0, 0, t);
    EXPECT_EQ(Gang(2, GangAdded, 0), 6);
    // The third kong, 0x29, fills rows 5 and 6 with 9 and 2. Repeated tiles are booked again, not
    // merged.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(Gang(2, GangAdded, 2 * k - 1), tiles[k - 1] & 15) << k;
        EXPECT_EQ(Gang(2, GangAdded, 2 * k), tiles[k - 1] >> 4) << k;
    }
    EXPECT_EQ(Gang(2, GangConcealed, 0), 1);
    EXPECT_EQ(Gang(2, GangConcealed, 1), 3);
    // Each of these kongs takes one tile from the hand, 13 - 6 = 7, and lays down no meld, so
    // MeldEnd keeps its starting value.
    EXPECT_EQ(Seat(2).ConcealedCount, 7);
    EXPECT_EQ(Seat(2).MeldEnd, 4);
}

TEST_P(ClaimDisplay, AKongMoreThanAHandCanHoldTakesTheErrorPath)
{
    DealOther(3, 13);
    // The section is marked as full, so one more pair would be written beyond its rows.
    Data.GangTable[3][GangRow(GangAdded, 0)] = GangPairsPerSection;
    const auto before = Data.GangTable;
    // Ends tells whether the claim took the error path, which also sends the lobby one SC_RESTORE.
    EXPECT_TRUE(Ends([&] { Claim(3, ClaimAddGang, 0, 0, 0x15); }));
    EXPECT_EQ(Data.GangTable, before) << "nothing written past the section";
    EXPECT_EQ(lobby.SysCommands(SC_RESTORE), 1);
}

TEST_P(ClaimDisplay, OnlyTheFirstOfTwoWinsOnOneDiscardMarksTheNames)
{
    DealOwn({0x41, 0x42, 0x43, 0x44});
    Discard(2, 0x44);
    Claim(1, ClaimWin, 0, 0, 0);
    Claim(3, ClaimWin, 0, 0, 0);
    // The second win leaves the winner as it is: seat 1 keeps 0xFF and the other names, seat 3
    // included, stay at 0xFF00.
    EXPECT_EQ(Data.WinnerPos, 1);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(Score().ID(p).ForeColorNumber(), p == 1 ? 0xFF : 0xFF00) << p;
    EXPECT_FALSE(Score().Visible()) << "the board is not shown";
    EXPECT_TRUE(MainForm().Speak(2).Visible()) << "the second win is still announced";
    EXPECT_FALSE(MainForm().Speak(0).Visible());
}

TEST_P(ClaimDisplay, OwnWinOnADiscardPutsTheTileBesideTheHand)
{
    DealOwn({0x41, 0x42, 0x43, 0x44});
    const int discard = Discard(3, 0x44);
    Claim(0, ClaimWin, 0, 0, 0);
    EXPECT_EQ(Data.WinnerPos, 0);
    // Own tiles start at slot 4, so the fourth and last is in slot 7. The won tile goes one tile
    // width, 48 scaled, to its right.
    const Image& last = SlotImg(0, 7);
    EXPECT_FLOAT_EQ(Img(discard).Left(), last.Left() + ScaledX(48));
    EXPECT_FLOAT_EQ(Img(discard).Top(), Seat(0).HandY);
    EXPECT_EQ(Img(discard).Width(), ScaledX(48));
    EXPECT_EQ(Img(discard).Height(), ScaledY(78));
    EXPECT_EQ(Img(discard).PictureId(), Face(0, 0x44)) << "the lying set, not the standing one";
    EXPECT_EQ(Score().ID(0).ForeColorNumber(), 0xFF);
    EXPECT_TRUE(sounds.isEmpty()) << "the own seat is not announced";
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(MainForm().Speak(i).Visible());

    // Self-drawn: names marked, nothing moved.
    SetUp();
    // A fifth tile means that the winning tile is already in the hand, so the win counts as
    // self-drawn and the discard on the table must stay where it is.
    DealOwn({0x41, 0x42, 0x43, 0x44, 0x44});
    const int other = Discard(1, 0x19);
    const float left = Img(other).Left();
    Claim(0, ClaimWin, 0, 0, 0);
    EXPECT_EQ(Data.WinnerPos, 0);
    EXPECT_FLOAT_EQ(Img(other).Left(), left);
    EXPECT_EQ(Data.TileW[0], ScaledX(48));
}

TEST_P(ClaimDisplay, AnyKindStillOrdersTheSideSeatsTiles)
{
    for (int pos : {1, 3}) {
        SetUp();
        DealOther(pos, 13);
        // Stacked against the wanted order.
        for (int s = 4; s <= 16; ++s)
            pos == 1 ? SlotImg(pos, s).SendToBack() : SlotImg(pos, s).BringToFront();
        // Even a pass has to restore the order. The loop above left the stack reversed: sending
        // each slot to the back in turn puts slot 16 lowest, bringing each to the front puts it
        // highest.
        Claim(pos, ClaimPass, 0, 0, 0);
        for (int s = 4; s < 16; ++s) {
            const int here = SlotImg(pos, s).StackIndex(), next = SlotImg(pos, s + 1).StackIndex();
            // Seat 1 wants each later slot above the one before, seat 3 the opposite.
            EXPECT_EQ(here < next, pos == 1) << s;
        }
        EXPECT_EQ(Seat(pos).ConcealedCount, 13);
    }
}

TEST_P(ClaimDisplay, ClaimsTheTableCannotHold)
{
    // A seat is given as a single bit: 8 is the own seat and 1 is seat 3. The values 0, 3 and 15
    // have no bit or several. The last field tells whether the claim takes the error path or is
    // tolerated.
    const struct {
        const char* what;
        int seatBit, kind, tile;
        bool ends;
    } cases[] = {
        // The seat-bit rule would put these on the hands of seats 1, 2 and 8.
        {"seat bit 0", 0, ClaimPeng, 0x27, true},
        {"seat bit 3", 3, ClaimChi, 0x27, true},
        {"seat bit 15", 15, ClaimWin, 0, true},
        {"kind 0", 4, 0, 0x27, false},
        {"kind 2", 4, 2, 0x27, false},
        {"kind 255", 4, 255, 0x27, false},
        {"tile of no suit", 4, ClaimMingGang, 0xF7, false},  // some picture, no harm
        {"peng of rank 0", 4, ClaimPeng, 0x10, true},
        {"own peng without the pair", 8, ClaimPeng, 0x27, false},
        {"own concealed kong of tile 0", 8, ClaimAnGang, 0x00, true},
        {"exposed kong with no discard", 2, ClaimMingGang, 0x27, true},
        {"a fifth meld", 1, ClaimPeng, 0x27, true},
    };
    for (const auto& c : cases) {
        // Every case gets a fresh table, since a claim that ends half way would otherwise leave
        // its traces for the next. The exact SC_RESTORE count below relies on this too.
        SetUp();
        for (int p = 1; p < 4; ++p)
            DealOther(p, 13);
        DealOwn({0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x21, 0x22, 0x23, 0x24});
        Discard(2, c.tile);
        const std::string what = c.what;
        // Removes the discard just made, so that the kong has no tile to take.
        if (what == "exposed kong with no discard")
            Data.LastDiscardImage = -1;
        // With no melds MeldEnd is 4, so 16 means twelve slots are taken, four melds of three.
        if (what == "a fifth meld")
            Seat(3).MeldEnd = 16, Seat(3).FirstConcealed = 16, Seat(3).ConcealedCount = 2;
        // An own claim works on hand slots picked beforehand: two for a peng, three otherwise. The
        // hand dealt above has no 0x27, so the peng is claimed without its pair.
        if (c.seatBit == 8) {
            Data.GangChoice[0] = 4;
            PrepareOwn(c.kind, c.kind == ClaimPeng ? std::vector<int>{4, 5} : std::vector<int>{4, 5, 6});
        }
        const bool ended = Ends([&] { ClaimBits(static_cast<std::uint8_t>(c.seatBit), c.kind, {c.tile, c.tile, c.tile}); });
        EXPECT_EQ(ended, c.ends) << c.what;
        EXPECT_EQ(lobby.SysCommands(SC_RESTORE), c.ends ? 1 : 0) << c.what;
    }
    // Nothing of a kind outside the table reaches the melds.
    SetUp();
    DealOther(1, 13);
    // A copy and not a reference, so that a change of the slot would be noticed.
    const TileEntry before = Slot(1, 4);
    Claim(1, 77, 0x27, 0x27, 0x27);
    EXPECT_EQ(Slot(1, 4).Img, before.Img);
    EXPECT_EQ(Seat(1).ConcealedCount, 13);
    EXPECT_EQ(Seat(1).MeldEnd, 4);
}

// Runs the TEST_P cases of this suite; the KongTable test needs no scale, as it touches only the
// data.
JC_BOTH_SCALES(ClaimDisplay);

} // namespace
} // namespace jc
