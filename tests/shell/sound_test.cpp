// Sound playback through the real OpenAL Soft, rendered by its wave-writer
// back end into a file that the tests read back with libsndfile. The writer
// renders in real time, so each check waits until the device has written the
// frames it looks at.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "connection/player_info.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "shell/sound.h"
#include "table/data.h"

namespace jc {
namespace {

constexpr int kRate = 44100;  // the device's output rate
// Frames the writer may hold back (its stdio buffer and one mixing period,
// with room to spare): whatever lies beyond OutFrames() + kLag taken right
// after a call was rendered after that call.
constexpr sf_count_t kLag = 4096;
constexpr float kSilent = 1e-4f;

// The device reads its configuration once, at its first use in the process,
// so it is pointed at the wave writer before any test runs.
struct WaveOutput {
    QTemporaryDir dir;
    QByteArray outPath;
    WaveOutput()
    {
        outPath = QFile::encodeName(dir.filePath(QStringLiteral("out.wav")));
        const QString conf = dir.filePath(QStringLiteral("alsoft.conf"));
        QFile f(conf);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("drivers = wave\nchannels = stereo\nsample-type = float32\nfrequency = 44100\n"
                    "hrtf = false\n[wave]\nfile = " + outPath + "\n");
            f.close();
        }
        setenv("ALSOFT_CONF", QFile::encodeName(conf).constData(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

WaveOutput& Output()
{
    static WaveOutput output;
    return output;
}
const bool kOutputReady = (Output(), true);

// A WAV file of a square wave: `on` seconds of the tone, then `off` seconds of
// silence. For stereo only the left channel carries the tone.
void WriteSquare(const QString& path, int format, int channels, int rate, double on, double off,
    double amplitude = 0.5)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    ASSERT_NE(f, nullptr) << sf_strerror(nullptr);
    const int onFrames = static_cast<int>(std::lround(on * rate));
    const int total = onFrames + static_cast<int>(std::lround(off * rate));
    const int halfPeriod = rate / 882;  // 441 Hz
    std::vector<float> frames(static_cast<size_t>(total) * channels, 0.0f);
    for (int i = 0; i < onFrames; ++i)
        frames[static_cast<size_t>(i) * channels] = (i / halfPeriod) % 2 ? -amplitude : amplitude;
    sf_writef_float(f, frames.data(), total);
    sf_close(f);
}

// Frames the device has written so far.
sf_count_t OutFrames()
{
    SF_INFO info{};
    SNDFILE* f = sf_open(Output().outPath.constData(), SFM_READ, &info);
    if (!f)
        return 0;
    sf_close(f);
    return info.frames;
}

// Waits (at most a few seconds) until the device has written `frames`.
bool WaitFrames(sf_count_t frames)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (OutFrames() < frames) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        SleepFor(0.003);
    }
    return true;
}

// A stretch of the output: left and right channels.
struct Capture {
    std::vector<float> left, right;
    size_t size() const { return left.size(); }
    float Peak(size_t i) const { return std::max(std::fabs(left[i]), std::fabs(right[i])); }
};

// The output from frame `from` on, `count` frames long.
Capture Record(sf_count_t from, sf_count_t count)
{
    Capture c;
    EXPECT_TRUE(WaitFrames(from + count)) << "the device stopped writing";
    SF_INFO info{};
    SNDFILE* f = sf_open(Output().outPath.constData(), SFM_READ, &info);
    if (!f || info.channels != 2)
        return c;
    std::vector<float> frames(static_cast<size_t>(count) * 2);
    sf_seek(f, from, SEEK_SET);
    const sf_count_t got = sf_readf_float(f, frames.data(), count);
    sf_close(f);
    for (sf_count_t i = 0; i < got; ++i) {
        c.left.push_back(frames[2 * i]);
        c.right.push_back(frames[2 * i + 1]);
    }
    return c;
}

// Stretches where the output is above `threshold`; short dips (the edges of
// the square wave) do not split a stretch.
struct Burst {
    size_t begin, end;
};
std::vector<Burst> Bursts(const Capture& c, float threshold)
{
    std::vector<Burst> runs;
    for (size_t i = 0; i < c.size(); ++i) {
        if (c.Peak(i) <= threshold)
            continue;
        if (!runs.empty() && i - runs.back().end < 16)
            runs.back().end = i + 1;
        else
            runs.push_back({i, i + 1});
    }
    return runs;
}

// The typical level of the loud part of a channel.
float Level(const std::vector<float>& channel)
{
    std::vector<float> loud;
    for (float v : channel)
        loud.push_back(std::fabs(v));
    std::sort(loud.begin(), loud.end());
    return loud.empty() ? 0.0f : loud[loud.size() * 3 / 4];
}

bool AllSilent(const Capture& c)
{
    for (size_t i = 0; i < c.size(); ++i)
        if (c.Peak(i) > kSilent)
            return false;
    return true;
}

constexpr sf_count_t Ms(int ms) { return static_cast<sf_count_t>(ms) * kRate / 1000; }

class SoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // A tone with no gap: looped, it sounds without a break.
        WriteSquare(Output().Path("hum.wav"), SF_FORMAT_PCM_16, 1, kRate, 0.1, 0.0, 0.25);
        // 20 ms of tone then 20 ms of silence: each repetition is countable.
        WriteSquare(Output().Path("beep.wav"), SF_FORMAT_PCM_16, 1, kRate, 0.02, 0.02, 0.5);
        QFile text(Output().Path("text.wav"));
        if (text.open(QIODevice::WriteOnly))
            text.write("this is not a sound\n");
    }

    void SetUp() override
    {
        ResetData();
        InitDirectSound(nullptr);
        ASSERT_TRUE(Data.ActionSoundOn) << "the wave-writer device did not open";
        // The mixer, and with it the writer, starts with the first sound.
        PlaySoundFile(Output().Path("hum.wav"), false);
        Silence();
    }

    // Stops whatever plays and returns the first frame rendered after that.
    static sf_count_t Silence()
    {
        StopSound();
        const sf_count_t mark = OutFrames() + kLag;
        EXPECT_TRUE(WaitFrames(mark));
        return mark;
    }

    // The first frame rendered after now.
    static sf_count_t Mark() { return OutFrames() + kLag; }
};

TEST_F(SoundTest, SoundPlayedOnceAppearsOnceAndCutsTheLoopingSound)
{
    PlaySoundFile(Output().Path("hum.wav"), true);
    SetSoundVolume(3000);
    const float hum = Level(Record(Mark(), Ms(20)).left);
    ASSERT_GT(hum, 0.05f);

    const sf_count_t start = OutFrames();
    PlaySoundFile(Output().Path("beep.wav"), false);
    SetSoundVolume(3000);
    const Capture c = Record(start, kLag + Ms(300));

    // The beep is twice as loud as the hum: only the beep rises above 1.5
    // times the hum, and after the beep nothing sounds any more.
    const std::vector<Burst> beeps = Bursts(c, 1.5f * hum);
    ASSERT_EQ(beeps.size(), 1u);
    EXPECT_NEAR(static_cast<double>(beeps[0].end - beeps[0].begin), Ms(20), 20);
    size_t lastSound = 0;
    for (size_t i = 0; i < c.size(); ++i)
        if (c.Peak(i) > kSilent)
            lastSound = i;
    EXPECT_EQ(lastSound + 1, beeps[0].end) << "the looping sound came back after the beep";
    EXPECT_GT(c.size() - beeps[0].end, static_cast<size_t>(Ms(200)));
}

TEST_F(SoundTest, LoopingSoundRepeatsUntilStopped)
{
    PlaySoundFile(Output().Path("beep.wav"), true);
    SetSoundVolume(3000);
    const Capture c = Record(Mark(), Ms(400));
    const std::vector<Burst> beeps = Bursts(c, 0.05f);
    ASSERT_GE(beeps.size(), 9u);
    // The first and last may be cut by the edges of the recording.
    for (size_t i = 1; i + 1 < beeps.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(beeps[i].end - beeps[i].begin), Ms(20), 20) << i;
        EXPECT_NEAR(static_cast<double>(beeps[i + 1].begin - beeps[i].begin), Ms(40), 4) << i;
    }

    StopSound();
    EXPECT_TRUE(AllSilent(Record(Mark(), Ms(200))));
    EXPECT_TRUE(Data.ActionSoundOn);
}

TEST_F(SoundTest, VolumeIsLevelMinus3000HundredthsOfADecibel)
{
    PlaySoundFile(Output().Path("hum.wav"), true);
    SetSoundVolume(3000);
    const float full = Level(Record(Mark(), 2048).left);
    ASSERT_GT(full, 0.05f);

    struct Case {
        long level;
        double ratio;  // to full volume
    };
    // Out-of-range levels leave the previous volume.
    const Case cases[] = {{1000, 0.1}, {-1, 0.1}, {3001, 0.1}, {0, std::pow(10.0, -1.5)}, {2400, std::pow(10.0, -0.3)},
        {3000, 1.0}};
    for (const Case& k : cases) {
        SetSoundVolume(k.level);
        const Capture c = Record(Mark(), 2048);
        EXPECT_NEAR(Level(c.left) / full, k.ratio, 0.02 * k.ratio) << "level " << k.level;
        EXPECT_NEAR(Level(c.right) / full, k.ratio, 0.02 * k.ratio) << "level " << k.level;
    }
    EXPECT_TRUE(Data.ActionSoundOn);
}

TEST_F(SoundTest, FileThatWillNotLoadStopsTheSoundAndPlaysNothing)
{
    const QString bad[] = {Output().Path("missing.wav"), Output().Path("text.wav"), QString()};
    for (const QString& path : bad) {
        PlaySoundFile(Output().Path("hum.wav"), true);
        ASSERT_GT(Level(Record(Mark(), 1024).left), 0.05f);

        PlaySoundFile(path, false);
        EXPECT_TRUE(AllSilent(Record(Mark(), Ms(150)))) << path.toStdString();
        // No buffer is left: volume and stop have nothing to act on.
        SetSoundVolume(3000);
        StopSound();
        EXPECT_TRUE(Data.ActionSoundOn) << path.toStdString();
    }
}

TEST_F(SoundTest, AnyPcmWavPlaysAtItsOwnRate)
{
    struct Case {
        const char* name;
        int format;
        int channels;
        int rate;
    };
    const Case cases[] = {
        {"u8_mono_22050.wav", SF_FORMAT_PCM_U8, 1, 22050},
        {"s16_mono_11025.wav", SF_FORMAT_PCM_16, 1, 11025},
        {"s16_stereo_44100.wav", SF_FORMAT_PCM_16, 2, 44100},
        {"s24_mono_48000.wav", SF_FORMAT_PCM_24, 1, 48000},
    };
    float reference = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString path = Output().Path(k.name);
        WriteSquare(path, k.format, k.channels, k.rate, 0.03, 0.0, 0.5);
        const sf_count_t start = Silence();
        PlaySoundFile(path, false);
        SetSoundVolume(3000);
        const Capture c = Record(start, kLag + Ms(150));

        const std::vector<Burst> runs = Bursts(c, 0.05f);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_NEAR(static_cast<double>(runs[0].end - runs[0].begin), Ms(30), Ms(1));
        const Capture tone{{c.left.begin() + runs[0].begin, c.left.begin() + runs[0].end},
            {c.right.begin() + runs[0].begin, c.right.begin() + runs[0].end}};
        if (k.channels == 2) {
            // The left channel of the file stays on the left.
            EXPECT_GT(Level(tone.left), 0.4f);
            EXPECT_LT(Level(tone.right), 0.01f);
        } else {
            if (reference == 0)
                reference = Level(tone.left);
            EXPECT_NEAR(Level(tone.left), reference, 0.03 * reference);
            EXPECT_NEAR(Level(tone.right), reference, 0.03 * reference);
        }
    }
}

// The device cannot be reopened in a process that has used it, so each of
// these runs in a fresh process whose configuration opens no device: the
// only line on stderr is the client's own, the libraries' are kept quiet.
// That process ends by exit() and leaves no temporary folder behind.
void ExpectNoDeviceSaysSoInOneLine(const char* drivers, const char* alsaConfig)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Static: the child runs this function too, up to the statement, and
    // its exit() removes only what has static storage.
    static const QTemporaryDir childTemp;
    const QByteArray temp = qgetenv("TMPDIR");
    const bool hadTemp = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(childTemp.path()));
    EXPECT_EXIT(
        {
            const QString conf = Output().Path("none.conf");
            QFile f(conf);
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray("drivers = ") + drivers + "\n");
            f.close();
            setenv("ALSOFT_CONF", QFile::encodeName(conf).constData(), 1);
            setenv("ALSOFT_DRIVERS", drivers, 1);
            if (alsaConfig) {
                const QString alsa = Output().Path("asound.conf");
                QFile a(alsa);
                if (a.open(QIODevice::WriteOnly))
                    a.write(alsaConfig);
                a.close();
                setenv("ALSA_CONFIG_PATH", QFile::encodeName(alsa).constData(), 1);
            }
            const QString tone = Output().Path("tone.wav");
            WriteSquare(tone, SF_FORMAT_PCM_16, 1, kRate, 0.02, 0.0);

            ResetData();
            // Between the two marks: the one line, and no window opens.
            std::fputs("sound:begin", stderr);
            InitDirectSound(nullptr);
            const bool offAfterInit = !Data.ActionSoundOn;
            // Without a device nothing plays and nothing fails.
            Data.ActionSoundOn = true;
            PlaySoundFile(tone, false);
            SetSoundVolume(3000);
            StopSound();
            std::fputs("sound:end", stderr);
            std::fflush(stderr);
            const bool quiet = QApplication::topLevelWidgets().isEmpty();
            std::exit(offAfterInit && Data.ActionSoundOn && quiet ? 0 : 1);
        },
        ::testing::ExitedWithCode(0),
        "sound:beginjichuan-mahjong: no sound device opens: the table plays without sound\nsound:end");
    if (hadTemp)
        qputenv("TMPDIR", temp);
    else
        qunsetenv("TMPDIR");
    EXPECT_EQ(QDir(childTemp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString(), "");
}

TEST(SoundDeathTest, NoBackEndSwitchesActionSoundsOffAndSaysSoOnce)
{
    ExpectNoDeviceSaysSoInOneLine("none", nullptr);
}

// As on a machine without a sound card: ALSA names a card that is not there.
TEST(SoundDeathTest, AnAlsaDeviceThatWillNotOpenSaysSoOnce)
{
    ExpectNoDeviceSaysSoInOneLine("alsa", "pcm.!default { type hw card \"nosuchcard\" }\n");
}

TEST(SoundFilesTest, PathsFollowTheProgramDirectory)
{
    SetProgramDirForTest(QStringLiteral("/opt/jc/bin"));
    InitSoundFiles();
    const char* names[] = {"majiang.wav", "dapai.wav", "qupai.wav", "xipai.wav", "zhise.wav", "tishi.wav"};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(EffectFile[i], QStringLiteral("/opt/jc/bin/../common/music/") + QLatin1String(names[i - 1]));
    EXPECT_TRUE(EffectFile[0].isEmpty());
    EXPECT_TRUE(EffectFile[7].isEmpty());
    EXPECT_TRUE(EffectFile[100].isEmpty());
    EXPECT_EQ(VoiceDir, QStringLiteral("/opt/jc/bin/../common/mj/"));
}

TEST(SoundFilesTest, VoicePathJoinsThePlayersVoiceCodes)
{
    SetProgramDirForTest(QStringLiteral("/g/bin"));
    InitSoundFiles();
    PlayerInfo male;
    male.VoiceSet = QStringLiteral("00");
    male.VoiceSub = QStringLiteral("30");
    male.Sex = 1;
    male.VoiceKind = 3;
    EXPECT_EQ(VoicePath(male, QStringLiteral("02")), QStringLiteral("/g/bin/../common/mj/v003013") + "02" + ".wav");

    PlayerInfo female;
    female.VoiceSet = QStringLiteral("27");
    female.VoiceSub = QStringLiteral("10");
    female.Sex = 0;
    female.VoiceKind = 2;
    EXPECT_EQ(VoicePath(female, DiscardVoiceNumber(0x85)), QStringLiteral("/g/bin/../common/mj/v271002") + "45.wav");

    // A record without voice codes still gives a path (of a file that is absent).
    EXPECT_EQ(VoicePath(PlayerInfo{}, QStringLiteral("09")), QStringLiteral("/g/bin/../common/mj/v0009.wav"));
}

TEST(SoundFilesTest, DiscardVoiceNumberExchangesCharactersAndDots)
{
    const struct {
        int tile;
        const char* number;
    } cases[] = {
        {0x15, "15"},    // red dragon
        {0x29, "29"},    // 9 of bamboo
        {0x45, "85"},    // 5 of characters
        {0x81, "41"},    // 1 of dots
        {0x4045, "85"},  // discard flag ignored
        {0x2087, "47"},  // claimed flag ignored
    };
    for (const auto& k : cases)
        EXPECT_EQ(DiscardVoiceNumber(k.tile), QLatin1String(k.number)) << std::hex << k.tile;
}

} // namespace
} // namespace jc
