#pragma once
// Sound playback: the six effect files, the voice folder, one sound buffer at
// a time. The sound options (MusicOn, SystemSoundOn, ActionSoundOn) live in
// the shared Data.
#include <QString>
#include <array>
#include <functional>

class QWidget;

namespace jc {

// Effect paths by effect number (1..6 filled; 0 unused).
extern std::array<QString, 101> EffectFile;
// The folder of the voice files, ending in a separator.
extern QString VoiceDir;

void InitSoundFiles();
void InitDirectSound(QWidget* window);
void PlaySoundFile(const QString& path, bool looping, int unused = 0);
void StopSound();
void SetSoundVolume(long level);
void StopMusicSegment();

// Sees every PlaySoundFile request, with or without a sound device (tests);
// null for none.
void SetSoundObserver(std::function<void(const QString& path, bool looping)> observer);

} // namespace jc

namespace jc {

struct PlayerInfo;

// The voice file of the player p saying voiceNumber ("01" chi, "02" peng,
// "03" kong, ..., or DiscardVoiceNumber of a tile).
QString VoicePath(const PlayerInfo& p, const QString& voiceNumber);
// The voice number naming a discarded tile: the suit digit with characters
// and dots exchanged (1 honours, 2 bamboo, 8 characters, 4 dots), then the
// rank. Flag bits above the low byte are ignored.
QString DiscardVoiceNumber(int tileCode);

} // namespace jc
