#include "platform/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>
#include <QFile>
#include <QFileInfo>
#include <dlfcn.h>
#include <sndfile.h>

#include <climits>
#include <cmath>
#include <new>
#include <vector>

namespace jc {

namespace {

// ALSA prints a line on stderr for each step of a device it cannot open.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Puts an error handler on ALSA, if it is there to be used; nullptr gives it its own back.
void setAlsaErrorHandler(AlsaErrorHandler handler)
{
    using SetHandler = int (*)(AlsaErrorHandler);
    static const SetHandler set = [] {
        void* lib = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
        return lib ? reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")) : nullptr;
    }();
    if (set)
        set(handler);
}

} // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open()
{
    // A machine without a sound device is told in one line by the caller,
    // not in the libraries' own. OpenAL reads its level at its first call;
    // a developer who sets ALSOFT_LOGLEVEL still gets its messages.
    if (qEnvironmentVariableIsEmpty("ALSOFT_LOGLEVEL"))
        qputenv("ALSOFT_LOGLEVEL", "0");
    setAlsaErrorHandler(ignoreAlsaError);
    ALCdevice* device = alcOpenDevice(nullptr);
    setAlsaErrorHandler(nullptr);
    if (!device)
        return nullptr;
    auto* opened = new (std::nothrow) AudioDevice(device, nullptr);
    if (!opened)
        alcCloseDevice(device);
    return std::unique_ptr<AudioDevice>(opened);
}

bool AudioDevice::EnsureMixer()
{
    if (context_)
        return true;
    // The mixer costs several megabytes, so it starts with the first sound
    // that has a file to play. One sound plays at a time and no effects are
    // used: a small mixer is enough.
    const ALCint attributes[] = {ALC_MONO_SOURCES, 2, ALC_STEREO_SOURCES, 2,
                                 ALC_MAX_AUXILIARY_SENDS, 0, 0};
    ALCcontext* context = alcCreateContext(static_cast<ALCdevice*>(device_), attributes);
    // context_ is set only after the context has become current. A failure leaves it null, and the
    // next call tries again from the start.
    if (!context || !alcMakeContextCurrent(context)) {
        if (context)
            alcDestroyContext(context);
        return false;
    }
    context_ = context;
    return true;
}

AudioDevice::~AudioDevice()
{
    if (auto* context = static_cast<ALCcontext*>(context_)) {
        // A context must not be current when it is destroyed, and a device cannot be closed while
        // it still has contexts, hence the order: detach, destroy, close.
        if (alcGetCurrentContext() == context)
            alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

namespace {

// The samples of a WAV file as interleaved 16-bit values; empty when the file
// cannot be used.
struct Pcm16 {
    // Counts single values, not frames: a stereo frame takes two entries, left then right.
    std::vector<short> samples;
    int channels = 0;
    int rate = 0;
};

// libsndfile brings its codecs with it, about a megabyte, so it is loaded
// with the first sound file there is to read.
struct SndFile {
    // decltype borrows the signatures from the header without calling the functions, so the
    // program needs no link to the library.
    decltype(&sf_open) open = nullptr;
    decltype(&sf_readf_short) readShorts = nullptr;
    decltype(&sf_close) close = nullptr;
};

// The lookup runs once and its result is kept, failure included: without the library, each later
// call returns null without trying again. The handle stays open on success because the function
// pointers need the library loaded.
const SndFile* LoadSndFile()
{
    static const SndFile api = [] {
        SndFile lib;
        void* handle = dlopen("libsndfile.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return lib;
        lib.open = reinterpret_cast<decltype(&sf_open)>(dlsym(handle, "sf_open"));
        lib.readShorts = reinterpret_cast<decltype(&sf_readf_short)>(dlsym(handle, "sf_readf_short"));
        lib.close = reinterpret_cast<decltype(&sf_close)>(dlsym(handle, "sf_close"));
        // Either all three functions are found or none is kept, which is why testing open alone is
        // enough below.
        if (!lib.open || !lib.readShorts || !lib.close)
            lib = SndFile{};
        return lib;
    }();
    return api.open ? &api : nullptr;
}

Pcm16 ReadWav(const QString& path)
{
    Pcm16 pcm;
    // Checked before the library is loaded, so a missing file or a directory does not bring it in.
    if (!QFileInfo(path).isFile())
        return pcm;
    const SndFile* sf = LoadSndFile();
    if (!sf)
        return pcm;
    SF_INFO info{};
    SNDFILE* file = sf->open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return pcm;
    // The mask drops the sample encoding and byte order bits, leaving the container type.
    const int major = info.format & SF_FORMAT_TYPEMASK;
    // The channel test comes before the division by channels. For stereo the limit is 536870911
    // frames, which at 4 bytes each make 2147483644 bytes, just under INT_MAX.
    const bool usable = (major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX)
        && (info.channels == 1 || info.channels == 2) && info.samplerate > 0 && info.frames > 0
        && info.frames <= INT_MAX / 2 / info.channels;  // the byte count must fit an ALsizei
    if (usable) {
        try {
            pcm.samples.resize(static_cast<size_t>(info.frames) * info.channels);
            // libsndfile scales every sample width (unsigned 8-bit included) to 16 bits.
            const sf_count_t got = sf->readShorts(file, pcm.samples.data(), info.frames);
            // The read returns frames, so 1000 stereo frames give 2000 samples. A short read trims
            // the vector, and a read of nothing leaves it empty, which callers treat as unusable.
            pcm.samples.resize(got > 0 ? static_cast<size_t>(got) * info.channels : 0);
            pcm.channels = info.channels;
            pcm.rate = info.samplerate;
        } catch (const std::bad_alloc&) {
            // Caught here so that the file is still closed below; the empty result reports the
            // failure.
            pcm.samples.clear();
        }
    }
    sf->close(file);
    return pcm;
}

} // namespace

// *deviceFailed turns true only when the mixer cannot start. An unusable file or a later OpenAL
// error also returns null but leaves it false.
std::unique_ptr<AudioBuffer> AudioBuffer::FromFile(AudioDevice& device, const QString& path,
                                                   bool* deviceFailed)
{
    if (deviceFailed)
        *deviceFailed = false;
    const Pcm16 pcm = ReadWav(path);
    if (pcm.samples.empty())
        return nullptr;
    if (!device.EnsureMixer()) {
        if (deviceFailed)
            *deviceFailed = true;
        return nullptr;
    }

    // OpenAL keeps an error until it is read, so this clears an older one that would otherwise be
    // blamed on the calls below. The playback methods do the same.
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR)
        return nullptr;
    // The size is in bytes. OpenAL copies the samples, so pcm may go out of scope afterwards.
    alBufferData(buffer, pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.samples.data(),
        static_cast<ALsizei>(pcm.samples.size() * sizeof(short)), pcm.rate);
    ALuint source = 0;
    if (alGetError() == AL_NO_ERROR) {
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR) {
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            if (alGetError() == AL_NO_ERROR) {
                auto* made = new (std::nothrow) AudioBuffer(source, buffer);
                if (made)
                    return std::unique_ptr<AudioBuffer>(made);
            }
            // Each failure falls through to the deletes for what exists so far. The source goes
            // first, since a buffer still attached to a source cannot be deleted.
            alDeleteSources(1, &source);
        }
    }
    alDeleteBuffers(1, &buffer);
    return nullptr;
}

AudioBuffer::~AudioBuffer() { Release(); }

bool AudioBuffer::Play(bool looping)
{
    if (!live_)
        return false;
    alGetError();
    alSourcei(source_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    // A paused source goes on from its position, while one that is already playing starts over.
    alSourcePlay(source_);
    return alGetError() == AL_NO_ERROR;
}

bool AudioBuffer::Stop()
{
    if (!live_)
        return false;
    alGetError();
    // Pausing keeps the position, so a later Play goes on from there.
    alSourcePause(source_);
    return alGetError() == AL_NO_ERROR;
}

bool AudioBuffer::Rewind()
{
    if (!live_)
        return false;
    alGetError();
    // This also ends playback; the source waits at the start for the next Play.
    alSourceRewind(source_);
    return alGetError() == AL_NO_ERROR;
}

bool AudioBuffer::SetVolume(long hundredthsDb)
{
    if (!live_ || hundredthsDb < -10000 || hundredthsDb > 0)
        return false;
    alGetError();
    // Turns decibels into a linear gain: 0 gives 1, -2000 (20 dB down) gives 0.1 and -10000 gives
    // 0.00001.
    alSourcef(source_, AL_GAIN, static_cast<ALfloat>(std::pow(10.0, hundredthsDb / 2000.0)));
    return alGetError() == AL_NO_ERROR;
}

bool AudioBuffer::Release()
{
    if (!live_)
        return false;
    // Cleared first, so a second Release, or the destructor after an explicit one, does not delete
    // the same names twice.
    live_ = false;
    alGetError();
    alSourceStop(source_);
    alDeleteSources(1, &source_);
    alDeleteBuffers(1, &buffer_);
    return alGetError() == AL_NO_ERROR;
}

} // namespace jc
