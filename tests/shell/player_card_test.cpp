// The player card on a portrait: its places on both layouts and its texts.
#include <gtest/gtest.h>

#include "shell/buttons.h"
#include "shell/keys.h"
#include "shell/player_card.h"
#include "shell_fixture.h"

namespace jc::test {
namespace {

using PlayerCard = ShellTest;
JC_BOTH_SCALES(PlayerCard);

// Only the nickname is set; that alone makes a hover over the portrait show the card, while a seat
// left without one shows nothing.
void Seat(int p, const char* nickname)
{
    Data.Player[static_cast<size_t>(p)].Nickname = QString::fromUtf8(nickname);
}

QPoint CardAt() { return Information().Window()->pos(); }

TEST_P(PlayerCard, StandsAtItsPlaceForEachPortrait)
{
    const int w = Small() ? 800 : 1024, h = Small() ? 600 : 768;
    // Heights are rounded fractions of the table height, and the thirds of the width are truncated
    // by integer division. At 1024x768 this gives (0, 323), (0, 84), (341, 84) and (682, 84); at
    // 800x600 it gives (0, 180), (0, 66), (266, 66) and (533, 66).
    const QPoint expected[4] = {{0, static_cast<int>(std::lround((Small() ? 0.30 : 0.42) * h))},
                                {0, static_cast<int>(std::lround(0.11 * h))},
                                {w / 3, static_cast<int>(std::lround(0.11 * h))},
                                {(2 * w) / 3, static_cast<int>(std::lround(0.11 * h))}};
    for (int p = 0; p < 4; ++p) {
        SCOPED_TRACE(p);
        Seat(p, "x");
        MainForm_Tou_MouseMove(p, 0, 0, 1, 1);
        ASSERT_TRUE(Information().Visible());
        EXPECT_EQ(CardAt(), expected[p]);
        // Crossing the table hides the card, so the next portrait in the loop starts without one
        // on show.
        MainForm_Pic1_MouseMove(0, 0, 500, 400);
        EXPECT_FALSE(Information().Visible());
    }
}

TEST_P(PlayerCard, TheRightCardAtATruncatedTwoThirds)
{
    // A width of 1000 tells truncation from rounding: 2000 / 3 is 666.67, which must give 666 and
    // not 667. The height gives 0.11 * 700 = 77.
    MainForm().Pic1->SetBounds(0, 0, 1000, 700);
    Seat(3, "dave");
    MainForm_Tou_MouseMove(3, 0, 0, 1, 1);
    EXPECT_EQ(CardAt().x(), 666);
    EXPECT_EQ(CardAt().y(), 77);
}

TEST_P(PlayerCard, ShowsTheNineValues)
{
    PlayerInfo& p = Data.Player[1];
    p.Nickname = QStringLiteral("小红");
    p.Sex = 0;
    p.Locality = QStringLiteral("霁川");
    // Too large for 32 bits, so the text must come out in full digits, with no exponent or decimal
    // point.
    p.Points = 12345678901.0;
    p.Credit = -3;
    p.Logins = 7;
    p.Disconnects = 0;
    p.Wins = 2147483647;
    p.Losses = 9;
    MainForm_Tou_MouseMove(1, 0, 0, 1, 1);
    const QStringList expected = {QStringLiteral("小红"), QStringLiteral("女"), QStringLiteral("霁川"),
                                  QStringLiteral("12345678901"), QStringLiteral("-3"), QStringLiteral("7"),
                                  QStringLiteral("0"), QStringLiteral("2147483647"), QStringLiteral("9")};
    InformationForm& card = Information();
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(card.Inf(row).Caption(), expected[row]) << row;
        EXPECT_EQ(card.Inf(row).Left(), 128);
        // Rows are 32 apart, from 40 for the first to 296 for the ninth.
        EXPECT_EQ(card.Inf(row).Top(), 40 + 32 * row);
        EXPECT_GT(card.Inf(row).Width(), 0);
    }
    EXPECT_EQ(card.Captions(1).Caption(), QStringLiteral("性    别"));
    EXPECT_EQ(card.Captions(2).Caption(), QStringLiteral("所 在 地"));
    // Only 0 reads as female; other values, up to the byte's maximum, read as male. The texts are
    // taken straight from PlayerCardValues because a card already on show is not refilled.
    for (std::uint8_t sex : {1, 2, 255}) {
        p.Sex = sex;
        EXPECT_EQ(PlayerCardValues(p)[1], QStringLiteral("男")) << int(sex);
    }
}

TEST_P(PlayerCard, AnEmptySeatShowsNothing)
{
    MainForm_Tou_MouseMove(2, 0, 0, 1, 1);
    // Passes whether the card was never loaded or is loaded but hidden; Information() is called
    // only in the second case.
    EXPECT_FALSE(PlayerCardLoaded() && Information().Visible());
}

TEST_P(PlayerCard, FilledOnceWhenShownUntilTheMouseCrossesTheTable)
{
    Seat(1, "bob");
    Seat(2, "carol");
    MainForm_Tou_MouseMove(1, 0, 0, 1, 1);
    // No table crossing comes between the two hovers, so the card keeps bob's values.
    MainForm_Tou_MouseMove(2, 0, 0, 1, 1);
    EXPECT_EQ(Information().Inf(0).Caption(), QStringLiteral("bob"));
    // Even the same seat's new name is not picked up while the card stays up.
    Seat(1, "bobby");
    MainForm_Tou_MouseMove(1, 0, 0, 1, 1);
    EXPECT_EQ(Information().Inf(0).Caption(), QStringLiteral("bob"));
    // Hiding the card here is what lets the next hover fill it afresh.
    MainForm_Pic1_MouseMove(0, 0, 500, 400);
    MainForm_Tou_MouseMove(2, 0, 0, 1, 1);
    EXPECT_EQ(Information().Inf(0).Caption(), QStringLiteral("carol"));
}

TEST_P(PlayerCard, TheBossKeyUnloadsItAndTheNextHoverLoadsItAgain)
{
    Seat(0, "alice");
    MainForm_Tou_MouseMove(0, 0, 0, 1, 1);
    BossKey();
    EXPECT_FALSE(PlayerCardLoaded());
    MainForm_Tou_MouseMove(0, 0, 0, 1, 1);
    ASSERT_TRUE(PlayerCardLoaded());
    EXPECT_TRUE(Information().Visible());
}

TEST_P(PlayerCard, HoveringAPortraitShowsItThroughTheControl)
{
    Seat(3, "dave");
    // Asserted before the call, so an unconnected handler fails the test here instead of being
    // invoked.
    ASSERT_TRUE(MainForm().Tou(3).onMouseMove);
    MainForm().Tou(3).onMouseMove(0, 0, 5, 5);
    EXPECT_TRUE(Information().Visible());
    EXPECT_EQ(Information().Inf(0).Caption(), QStringLiteral("dave"));
}

} // namespace
} // namespace jc::test
