#include "shell/sound.h"

#include <QPointer>
#include <QWidget>

#include "connection/player_info.h"
#include "platform/audio.h"
#include "platform/diagnostics.h"
#include "platform/system.h"
#include "table/data.h"

namespace jc {

std::array<QString, 101> EffectFile;
QString VoiceDir;

namespace {

std::unique_ptr<AudioDevice> soundDevice;
// Declared after the device so that it goes first at exit.
std::unique_ptr<AudioBuffer> soundBuffer;
// The window the device plays for; OpenAL has no use for it.
QPointer<QWidget> soundWindow;
SoundState current;
std::function<void(const QString&, bool)> soundObserver;

} // namespace

void InitSoundFiles()
{
    const QString music = ProgramDir() + QStringLiteral("/../common/music/");
    EffectFile[1] = music + QStringLiteral("majiang.wav");
    EffectFile[2] = music + QStringLiteral("dapai.wav");
    EffectFile[3] = music + QStringLiteral("qupai.wav");
    EffectFile[4] = music + QStringLiteral("xipai.wav");
    EffectFile[5] = music + QStringLiteral("zhise.wav");
    EffectFile[6] = music + QStringLiteral("tishi.wav");
    VoiceDir = ProgramDir() + QStringLiteral("/../common/mj/");
}

void InitDirectSound(QWidget* window)
{
    soundWindow = window;
    if (soundDevice)
        return;
    try {
        soundDevice = AudioDevice::Open();
    } catch (...) {
        soundDevice.reset();
    }
    // Without a device the callers play no effects and no voices.
    if (!soundDevice) {
        Data.ActionSoundOn = false;
        TellDeveloper(QStringLiteral("sound"), QStringLiteral("no sound device opens: the table plays without sound"));
    }
}

const SoundState& CurrentSound() { return current; }
void SetSoundObserver(std::function<void(const QString& path, bool looping)> observer)
{
    soundObserver = std::move(observer);
}

void PlaySoundFile(const QString& path, bool looping, int)
{
    if (soundObserver)
        soundObserver(path, looping);
    if (!soundDevice)
        return;
    current = SoundState{};
    try {
        if (soundBuffer) {
            const bool stopped = soundBuffer->Stop();
            const bool released = soundBuffer->Release();
            soundBuffer.reset();
            if (!stopped || !released) {
                Data.ActionSoundOn = false;
                return;
            }
        }
        // Every play reads the file again; a file that will not load is skipped.
        bool deviceFailed = false;
        soundBuffer = AudioBuffer::FromFile(*soundDevice, path, &deviceFailed);
        if (deviceFailed)
            Data.ActionSoundOn = false;
        if (soundBuffer && soundBuffer->Play(looping))
            current = SoundState{path, looping, true};
    } catch (...) {
        soundBuffer.reset();
    }
    // The tests of the real binary hear the table through the trace.
    Diagnose(QStringLiteral("sound"), (current.playing ? QStringLiteral("plays ") : QStringLiteral("silent ")) + path);
}

void StopSound()
{
    if (!soundBuffer)
        return;
    current.playing = false;
    if (!soundBuffer->Stop() || !soundBuffer->Rewind())
        Data.ActionSoundOn = false;
}

void SetSoundVolume(long level)
{
    if (!soundBuffer || level < 0 || level > 3000)
        return;
    // 3000 is full volume, 0 is 30 dB down.
    if (!soundBuffer->SetVolume(level - 3000))
        Data.ActionSoundOn = false;
}

void StopMusicSegment()
{
    // No music segment is ever loaded.
}

QString VoicePath(const PlayerInfo& p, const QString& voiceNumber)
{
    return VoiceDir + QLatin1Char('v') + p.VoiceSet + p.VoiceSub + QString::number(p.Sex)
        + QString::number(p.VoiceKind) + voiceNumber + QStringLiteral(".wav");
}

QString DiscardVoiceNumber(int tileCode)
{
    int suit = (tileCode >> 4) & 15;
    if (suit == 4)
        suit = 8;
    else if (suit == 8)
        suit = 4;
    return QString::number(suit) + QString::number(tileCode & 15);
}

} // namespace jc
