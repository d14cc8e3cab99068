// The announcement of another seat's claim: bubble, word picture, effect and
// voice, and the two seconds until the bubble goes.
#include <gtest/gtest.h>

#include "play/claim_fixture.h"
#include "connection/main_loop.h"
#include "play/claim_bubble.h"

namespace jc {
namespace {

using test::ClaimTable;

// Seats 1 to 3 each get thirteen tiles, so that every one of them has a hand to claim from.
class ClaimBubble : public ClaimTable {
protected:
    void SetUp() override
    {
        ClaimTable::SetUp();
        for (int p = 1; p < 4; ++p)
            DealOther(p, 13);
    }
    // Builds the expected file name from the seat's own voice settings. For Sex 0 and number "02"
    // the name is "v27", then VoiceSub, then "0102.wav".
    QString Voice(int pos, const char* number)
    {
        const PlayerInfo& p = Data.Player[static_cast<size_t>(pos)];
        return VoiceDir + "v27" + p.VoiceSub + QString::number(p.Sex) + "1" + number + ".wav";
    }
    // Calls the timer handler directly, so no real time passes. Forty calls stand for two seconds,
    // 0.05 s each.
    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            MainForm_TimerBong_Timer();
    }
};

TEST_P(ClaimBubble, StandsBesideTheClaimerWithTheWordOnIt)
{
    MainFormWindow& f = MainForm();
    for (int pos : {1, 2, 3}) {
        Discard(0, 0x11);
        Claim(pos, ClaimPeng, 0x11, 0x11, 0x11);
        SCOPED_TRACE(testing::Message() << "pos " << pos);
        // The own seat has no bubble, so seats 1 to 3 use bubbles 0 to 2.
        const Image& b = f.Speak(pos - 1);
        const Image& tou = f.Tou(2);
        // The side seats have fixed places, scaled with the window. The bubble of seat 2 hangs on
        // Tou(2) instead, starting at 0.8 of its width and height, and so moves with that picture.
        const float left = pos == 1 ? 8 * SX() : pos == 3 ? 936 * SX() : tou.Left() + 0.8f * tou.Width();
        const float top = pos == 2 ? tou.Top() + 0.8f * tou.Height() : 280 * SY();
        EXPECT_FLOAT_EQ(b.Left(), left);
        EXPECT_FLOAT_EQ(b.Top(), top);
        EXPECT_FLOAT_EQ(f.Words->Left(), b.Left() + 0.17f * b.Width());
        EXPECT_FLOAT_EQ(f.Words->Top(), b.Top() + 0.24f * b.Height());
        EXPECT_TRUE(b.Visible());
        EXPECT_TRUE(f.Words->Visible());
        // The word overlaps the bubble, so it would be hidden if it were stacked below.
        EXPECT_GT(f.Words->StackIndex(), b.StackIndex());
        // From the second pass on this also shows that a new claim hides the bubble of the seat
        // before.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(f.Speak(i).Visible(), i == pos - 1) << i;
        EXPECT_TRUE(Data.BubbleShown);
        EXPECT_EQ(Data.BubbleTicks, 0);
        EXPECT_EQ(Data.BubbleIndex, pos - 1);
    }
}

TEST_P(ClaimBubble, WordPictureAndVoiceByKind)
{
    const struct {
        int kind, word;
        const char* voice;
    } cases[] = {
        {ClaimChi, 183, "01"},     {ClaimPeng, 184, "02"},   {ClaimMingGang, 185, "03"},
        {ClaimAnGang, 186, "06"},  {ClaimAddGang, 189, "03"}, {ClaimWin, 190, "09"},
    };
    MainFormWindow& f = MainForm();
    int pos = 1;
    // The claimer goes round seats 1, 2, 3 and back to 1, so the voice is checked against
    // different players' settings. ClaimMingGang and ClaimAddGang share voice "03" but have
    // different word pictures, 185 and 189.
    for (const auto& c : cases) {
        sounds.clear();
        Discard(0, 0x11);
        Claim(pos, c.kind, 0x11, 0x12, 0x13);
        EXPECT_EQ(f.Words->PictureId(), c.word) << c.kind;
        // The list is compared in order: the effect comes first, then the voice.
        EXPECT_EQ(sounds, QStringList({EffectFile[2], Voice(pos, c.voice)})) << c.kind;
        pos = pos % 3 + 1;
    }
    // A kind with no word keeps the last picture and says nothing.
    sounds.clear();
    Claim(2, 2, 0, 0, 0);
    EXPECT_TRUE(f.Speak(1).Visible());
    EXPECT_EQ(f.Words->PictureId(), 190);
    EXPECT_EQ(sounds, QStringList({EffectFile[2], QString()}));
}

TEST_P(ClaimBubble, APassIsHeardButNotShown)
{
    MainFormWindow& f = MainForm();
    Discard(0, 0x11);
    Claim(1, ClaimPeng, 0x11, 0x11, 0x11);  // pos 1's bubble is up
    sounds.clear();
    Claim(3, ClaimPass, 0, 0, 0);
    EXPECT_FALSE(f.Speak(2).Visible());
    EXPECT_FALSE(f.Speak(0).Visible()) << "the other bubbles are hidden";
    // A pass takes over the bubble state although nothing is visible, so BubbleShown does not
    // prove that a bubble is on the screen.
    EXPECT_EQ(Data.BubbleIndex, 2);
    EXPECT_TRUE(Data.BubbleShown);
    EXPECT_EQ(sounds, QStringList({EffectFile[2], QString()})) << "the effect is cut off by nothing";
}

TEST_P(ClaimBubble, SilentWithoutActionSoundsAndForTheOwnSeat)
{
    // The switch silences only the sounds; bubble and word still appear.
    Data.ActionSoundOn = false;
    Discard(0, 0x11);
    Claim(2, ClaimPeng, 0x11, 0x11, 0x11);
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_TRUE(MainForm().Speak(1).Visible());
    EXPECT_EQ(MainForm().Words->PictureId(), 184);

    Data.ActionSoundOn = true;
    DealOwn({0x41, 0x42, 0x43, 0x44});
    // BubbleIndex stays at 1, left by seat 2's claim above, because an own claim never reaches the
    // bubble code that would set it.
    Claim(0, ClaimWin, 0, 0, 0);
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_EQ(Data.BubbleIndex, 1) << "the own claim leaves the bubble timer alone";
}

TEST_P(ClaimBubble, HiddenAfterTwoSecondsCountedAgainByTheNextClaim)
{
    MainFormWindow& f = MainForm();
    Discard(0, 0x11);
    Claim(1, ClaimWin, 0, 0, 0);
    Ticks(30);
    Claim(3, ClaimWin, 0, 0, 0);  // a second win on the same discard
    EXPECT_FALSE(f.Speak(0).Visible());
    // By now 30 + 39 = 69 ticks have passed since the first claim. Had the second claim not
    // started the count again, the bubble would have gone ten ticks after it.
    Ticks(39);
    EXPECT_TRUE(f.Speak(2).Visible()) << "1.95 s after the second claim";
    EXPECT_TRUE(f.Words->Visible());
    Ticks(1);
    EXPECT_FALSE(f.Speak(2).Visible());
    EXPECT_FALSE(f.Words->Visible());
}

// Tests written with TEST_P need an instantiation to run. Their expected positions use SX() and
// SY(), so they hold at either scale.
JC_BOTH_SCALES(ClaimBubble);

} // namespace
} // namespace jc
