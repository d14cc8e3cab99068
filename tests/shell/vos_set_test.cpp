// The sound settings dialog: each toggle at once, Cancel undoing what is
// pending, the voice language and the male voices' code.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

#include "shell/buttons.h"
#include "shell/sound.h"
#include "shell/vos_set_form.h"
#include "shell_fixture.h"

namespace jc::test {
namespace {

// A second of quiet tone, enough to be playing while a test looks.
void WriteWav(const QString& path)
{
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    // A failed assertion in a helper only leaves the helper; the calling SetUp goes on without the
    // file.
    ASSERT_NE(f, nullptr);
    std::vector<short> samples(8000, 0);
    // The sign changes every 10 samples, so a period is 20 samples, or 400 Hz at 8000 samples a
    // second. An amplitude of 300 is about one percent of the 16-bit range.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 10) % 2 ? 300 : -300;
    sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(f);
}

class VosSetTest : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        // Entry 1 is the background loop and entry 2 serves as a short effect. Both point into the
        // temporary directory, so the tests do not depend on the program's own sound files.
        EffectFile[1] = dir.filePath(QStringLiteral("majiang.wav"));
        EffectFile[2] = dir.filePath(QStringLiteral("dapai.wav"));
        WriteWav(EffectFile[1]);
        WriteWav(EffectFile[2]);
        InitDirectSound(MainForm().Window());
        // Set after InitDirectSound, which switches this flag off when no device opens. The tests
        // below count on action sounds being on at the start.
        Data.ActionSoundOn = true;
    }
    // The picture tells the state shown: 134 on and 135 off for music, system and action sounds,
    // 136 dialect and 137 Mandarin for the language.
    int ToggleId(int i) { return VosSet().Command2(i).PictureId(); }
    // Removes itself and the sound files when the fixture is destroyed, after each test.
    QTemporaryDir dir;
};

TEST_F(VosSetTest, LoadPlacesTheToggles)
{
    VosSetForm& d = VosSet();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Command2(i).Left(), 127);
        // The four toggles stand at 43, 99, 155 and 211.
        EXPECT_EQ(d.Command2(i).Top(), 43 + 56 * i);
        // The toggles take their pictures' size.
        EXPECT_EQ(d.Command2(i).Width(), 64);
        EXPECT_EQ(d.Command2(i).Height(), 26);
        EXPECT_TRUE(d.Command2(i).Visible());
        EXPECT_TRUE(d.Command2(i).HandCursor());
        EXPECT_EQ(ToggleId(i), i == VosDialect ? 136 : 134);
    }
    EXPECT_EQ(d.Command1(0).PictureId(), 130);
    EXPECT_EQ(d.Command1(1).PictureId(), 132);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(d.Command1(i).Width(), 70) << i;
        EXPECT_EQ(d.Command1(i).Height(), 29) << i;
    }
    EXPECT_EQ(d.Command1(0).Left(), 28);
    // 28 + 1.4 * 70 = 126.
    EXPECT_EQ(d.Command1(1).Left(), 126);  // 1.4 OK widths right of OK
    EXPECT_EQ(d.Command1(1).Top(), 264);
    // Reaching the form through VosSet() loads it but does not show it.
    EXPECT_FALSE(d.Visible());
}

TEST_F(VosSetTest, MusicOffStopsAnEffectAndOnRestartsTheBackgroundLoop)
{
    VosSet().Show();
    // An effect, not the music, is playing here. Music and effects share the one current sound, so
    // switching the music off has to silence this as well.
    PlaySoundFile(EffectFile[2], false);
    ASSERT_TRUE(CurrentSound().playing);
    VosSet_Command2_Click(VosMusic);
    EXPECT_FALSE(Data.MusicOn);
    EXPECT_FALSE(CurrentSound().playing);
    EXPECT_EQ(ToggleId(VosMusic), 135);
    VosSet_Command2_Click(VosMusic);
    EXPECT_TRUE(Data.MusicOn);
    EXPECT_EQ(CurrentSound().path, EffectFile[1]);
    EXPECT_TRUE(CurrentSound().looping);
    EXPECT_TRUE(CurrentSound().playing);
    EXPECT_EQ(ToggleId(VosMusic), 134);
}

TEST_F(VosSetTest, TogglingTwiceThenCancelChangesNothing)
{
    for (int i : {VosMusic, VosSystem, VosAction, VosDialect}) {
        SCOPED_TRACE(i);
        // Starts the language toggle from Mandarin, so two clicks and a Cancel must end at "00"
        // again.
        Data.Player[0].VoiceSet = QStringLiteral("00");
        VosSet_Command2_Click(i);
        VosSet_Command2_Click(i);
        // Taken after both clicks, so the comparisons below show what Cancel alone does. The
        // second click has already taken back the first, which leaves Cancel nothing to undo.
        const bool music = Data.MusicOn, system = Data.SystemSoundOn, action = Data.ActionSoundOn;
        const int picture = ToggleId(i);
        VosSet_Command1_Click(1);
        EXPECT_EQ(Data.MusicOn, music);
        EXPECT_EQ(Data.SystemSoundOn, system);
        EXPECT_EQ(Data.ActionSoundOn, action);
        EXPECT_EQ(Data.Player[0].VoiceSet, QStringLiteral("00"));
        EXPECT_EQ(ToggleId(i), picture);
    }
}

TEST_F(VosSetTest, CancelUndoesEveryPendingToggleAndOkKeepsThem)
{
    VosSet_Command2_Click(VosMusic);
    VosSet_Command2_Click(VosSystem);
    VosSet_Command2_Click(VosAction);
    EXPECT_FALSE(Data.MusicOn || Data.SystemSoundOn || Data.ActionSoundOn);
    // Button 1 is Cancel and button 0 is OK. One Cancel takes back all three toggles, and undoing
    // the music toggle also starts the background sound again.
    VosSet_Command1_Click(1);
    EXPECT_TRUE(Data.MusicOn && Data.SystemSoundOn && Data.ActionSoundOn);
    EXPECT_EQ(CurrentSound().path, EffectFile[1]);  // music back on: the background sound
    EXPECT_TRUE(CurrentSound().playing);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ToggleId(i), 134) << i;

    // OK must forget the pending toggle as well as close the dialog; otherwise the Cancel below
    // would switch system sounds back on.
    VosSet_Command2_Click(VosSystem);
    VosSet_Command1_Click(0);
    EXPECT_FALSE(Data.SystemSoundOn);
    EXPECT_FALSE(VosSet().Visible());
    VosSet_Command1_Click(1);  // nothing pending after OK
    EXPECT_FALSE(Data.SystemSoundOn);
}

TEST_F(VosSetTest, ClosingWithTheMainButtonKeepsTheToggleForALaterCancel)
{
    // The same main button opens the dialog, closes it and opens it again. Closing this way
    // neither accepts nor undoes the toggle, so action sounds stay off until Cancel returns them
    // to on.
    MainForm_AnNiu_Click(3);
    VosSet_Command2_Click(VosAction);
    MainForm_AnNiu_Click(3);
    EXPECT_FALSE(VosSet().Visible());
    MainForm_AnNiu_Click(3);
    VosSet_Command1_Click(1);
    EXPECT_TRUE(Data.ActionSoundOn);
}

TEST_F(VosSetTest, DialectBeforeTheOwnProfileGoesToMandarinAndCancelToTheDialect)
{
    // An empty voice set counts as the dialect: the toggle shows 136 and the first click leads to
    // Mandarin. Cancel then switches the language back rather than restoring the old text, so all
    // seats end with "27" and not with an empty string.
    ASSERT_TRUE(Data.Player[0].VoiceSet.isEmpty());
    EXPECT_EQ(ToggleId(VosDialect), 136);
    VosSet_Command2_Click(VosDialect);
    for (const PlayerInfo& p : Data.Player)
        EXPECT_EQ(p.VoiceSet, QStringLiteral("00"));
    EXPECT_EQ(ToggleId(VosDialect), 137);
    VosSet_Command1_Click(1);
    for (const PlayerInfo& p : Data.Player)
        EXPECT_EQ(p.VoiceSet, QStringLiteral("27"));
    EXPECT_EQ(ToggleId(VosDialect), 136);
}

TEST_F(VosSetTest, MandarinGivesMenThirtyAndBackRestoresTheirOwnCodes)
{
    // Seats 0 and 2 are the men to be switched, with different codes so that a mix-up on the way
    // back would show. Seat 3 has Sex 2: it gets voice kind 3 like the men, yet its code must
    // stay.
    const struct {
        std::uint8_t sex;
        const char* sub;
    } seats[4] = {{1, "10"}, {0, "20"}, {1, "20"}, {2, "10"}};
    for (size_t p = 0; p < 4; ++p) {
        Data.Player[p].VoiceSet = QStringLiteral("27");
        Data.Player[p].Sex = seats[p].sex;
        Data.Player[p].VoiceSub = QString::fromLatin1(seats[p].sub);
        Data.Player[p].VoiceKind = seats[p].sex != 0 ? 3 : 2;
        // Mandarin overwrites VoiceSub with "30", so each seat's own code must also be kept here.
        // Seat 2 goes from "20" to "30" and back to "20".
        Data.VoiceSubCopy[p] = QString::fromLatin1(seats[p].sub);
    }
    VosSet_Command2_Click(VosDialect);
    EXPECT_EQ(Data.Player[0].VoiceSub, QStringLiteral("30"));
    EXPECT_EQ(Data.Player[2].VoiceSub, QStringLiteral("30"));
    EXPECT_EQ(Data.Player[1].VoiceSub, QStringLiteral("20"));  // a woman keeps hers
    EXPECT_EQ(Data.Player[3].VoiceSub, QStringLiteral("10"));  // only Sex 1 is switched
    // The next peng of the own seat: v, 00, 30, 1, 3, 02.
    EXPECT_EQ(VoicePath(Data.Player[0], QStringLiteral("02")), VoiceDir + QStringLiteral("v00301302.wav"));
    VosSet_Command2_Click(VosDialect);
    for (size_t p = 0; p < 4; ++p) {
        EXPECT_EQ(Data.Player[p].VoiceSet, QStringLiteral("27"));
        EXPECT_EQ(Data.Player[p].VoiceSub, QString::fromLatin1(seats[p].sub)) << p;
    }
}

TEST_F(VosSetTest, AfterADeviceFailureTheActionToggleFirstSwitchesOn)
{
    // The flag is cleared directly, as a device failure does, so the picture still shows 134. The
    // click turns the flag over and then shows the picture for the new value, which is 134 again;
    // swapping pictures would have given 135.
    Data.ActionSoundOn = false;
    EXPECT_EQ(ToggleId(VosAction), 134);
    VosSet_Command2_Click(VosAction);
    EXPECT_TRUE(Data.ActionSoundOn);
    EXPECT_EQ(ToggleId(VosAction), 134);
}

TEST_F(VosSetTest, AMissingPictureLeavesTheToggleButSwitchesTheOption)
{
    const int before = ToggleId(VosSystem);
    // Puts a number without a picture in the entry this click needs. The toggle then keeps its old
    // picture, but the option must still change.
    DialogPics[5] = QStringLiteral("1500");
    VosSet_Command2_Click(VosSystem);
    EXPECT_FALSE(Data.SystemSoundOn);
    EXPECT_EQ(ToggleId(VosSystem), before);
}

} // namespace
} // namespace jc::test
