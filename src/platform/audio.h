#pragma once
// Sound output: the default audio device and a sound buffer made from a WAV
// file, played once or in a loop. Failures come back as a null or false
// result; nothing here throws or shows anything.
#include <QString>
#include <memory>

namespace jc {

class AudioDevice {
public:
    // Opens the default output device; null when the machine has none that
    // opens, without the sound libraries' own lines on stderr. Its mixer
    // starts with the first sound.
    static std::unique_ptr<AudioDevice> Open();
    // Starts the mixer (a current context) if it is not running; false when
    // the device refuses it.
    bool EnsureMixer();
    ~AudioDevice();

    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

private:
    AudioDevice(void* device, void* context) : device_(device), context_(context) {}
    void* device_;   // ALCdevice
    void* context_;  // ALCcontext
};

class AudioBuffer {
public:
    // The whole file in one buffer; null when the file is missing, is not a
    // mono or stereo WAV, or the device refuses it (then *deviceFailed).
    static std::unique_ptr<AudioBuffer> FromFile(AudioDevice& device, const QString& path,
                                                 bool* deviceFailed = nullptr);
    ~AudioBuffer();

    AudioBuffer(const AudioBuffer&) = delete;
    AudioBuffer& operator=(const AudioBuffer&) = delete;

    // Starts (or resumes) playback; looping plays until stopped.
    bool Play(bool looping);
    // Halts playback where it is.
    bool Stop();
    // Puts the position back to the start.
    bool Rewind();
    // Attenuation in hundredths of a decibel, -10000 (silent) to 0 (full).
    bool SetVolume(long hundredthsDb);
    // Frees the buffer; every later call fails.
    bool Release();

private:
    AudioBuffer(unsigned source, unsigned buffer) : source_(source), buffer_(buffer) {}
    unsigned source_;  // ALuint
    unsigned buffer_;  // ALuint
    bool live_ = true;
};

} // namespace jc
