#include "platform/Audio.h"

#include "platform/MusicClock.h"
#include "platform/MusicStem.h"
#include "platform/MusicStretch.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>
#include <vector>

namespace platform {

struct SoundClip {
    Mix_Chunk* chunk;
};

struct MusicStream {
    struct Stem {
        std::string path;
        std::unique_ptr<MusicStem> decoder;
        float volume = 1.0f;
    };
    std::vector<Stem> stems;
};

namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;

int g_bufferSamples = 1024; // about 23 ms

bool g_open = false;
int g_effectChannels = 0;
int g_channelVolume = MIX_MAX_VOLUME;
int g_sampleRate = kSampleRate;
int g_deviceChannels = kOutputChannels;
Uint16 g_deviceFormat = AUDIO_S16SYS;

// The music's mixing stage. The audio thread mixes under the lock; the main thread takes it
// for every change and reading.
std::mutex g_musicLock;
float g_musicVolume = 1.0f;
MusicStream* g_musicOnChannel = nullptr;
bool g_musicLooping = false;
bool g_musicPaused = false;
double g_songSeconds = 0.0; // where the song handed to the device has got
MusicClock g_musicClock;
MusicStretch g_stretch;
std::vector<float> g_mixBuffer;

// The bed beside the song: its gain moves by gainStep a frame towards its target, and a bed
// faded out to silence leaves the channel.
struct Bed {
    MusicStream* stream = nullptr;
    float gain = 0.0f;
    float target = 0.0f;
    float gainStep = 0.0f;
};
Bed g_bed;
std::vector<float> g_bedBuffer;

// The test device of the manual clock.
int64_t g_testDueCounter = 0;  // when it takes its next buffer
int64_t g_testStalledUntil = 0;
AudioCapture* g_capture = nullptr;

int MixerVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

bool OpenDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, kOutputChannels, g_bufferSamples) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int64_t CountsOfFrames(int64_t frames)
{
    return frames * PerformanceFrequency() / g_sampleRate;
}

// Adds gain times the next frames of every stem of the song (each at its own level) to out
// (stereo float), starting again at its end when it loops; the frames of music mixed.
size_t MixStems(MusicStream& song, float* out, size_t frames, bool looping, float gain)
{
    // A looping song starts again within the buffer; its position counts on.
    size_t mixed = 0;
    for (;;) {
        size_t longest = 0;
        for (MusicStream::Stem& stem : song.stems)
            longest = std::max(longest, stem.decoder->MixInto(&out[mixed * 2], frames - mixed, gain * stem.volume));
        mixed += longest;
        if (mixed == frames || !looping || longest == 0)
            break;
        for (MusicStream::Stem& stem : song.stems)
            stem.decoder->Rewind();
    }
    return mixed;
}

float GainStep(float from, float to, double fadeSeconds)
{
    const double frames = std::max(1.0, fadeSeconds * g_sampleRate);
    return static_cast<float>(std::fabs(to - from) / frames);
}

// Adds the next frames of the bed to g_mixBuffer, looping it, with its fade; under the lock.
void MixBed(size_t frames)
{
    if (!g_bed.stream)
        return;
    g_bedBuffer.assign(frames * 2, 0.0f);
    MixStems(*g_bed.stream, g_bedBuffer.data(), frames, true, 1.0f);
    for (size_t i = 0; i < frames; ++i) {
        if (g_bed.gain < g_bed.target)
            g_bed.gain = std::min(g_bed.target, g_bed.gain + g_bed.gainStep);
        else if (g_bed.gain > g_bed.target)
            g_bed.gain = std::max(g_bed.target, g_bed.gain - g_bed.gainStep);
        const float gain = g_bed.gain * g_musicVolume;
        g_mixBuffer[i * 2] += gain * g_bedBuffer[i * 2];
        g_mixBuffer[i * 2 + 1] += gain * g_bedBuffer[i * 2 + 1];
    }
    if (g_bed.gain <= 0.0f && g_bed.target <= 0.0f)
        g_bed.stream = nullptr;
}

// Mixes the next frames of the song on the music channel into g_mixBuffer (stereo float,
// zeroed), through the stretching stage when the song plays slower, and tells the clock how
// far the song got; under the lock.
void MixSongStems(size_t frames, int64_t counter)
{
    MusicStream* song = g_musicOnChannel;
    if (!song || g_musicPaused || g_musicClock.IsFree())
        return;
    const size_t mixed = g_stretch.Stretching()
                             ? g_stretch.Produce(g_mixBuffer.data(), frames,
                                                 [song](float* out, size_t want) {
                                                     return MixStems(*song, out, want, g_musicLooping, g_musicVolume);
                                                 })
                             : MixStems(*song, g_mixBuffer.data(), frames, g_musicLooping, g_musicVolume);
    // A device frame of stretched music holds less than a frame of the song.
    const double speed = g_stretch.Speed();
    const double songSeconds = static_cast<double>(mixed) * speed / g_sampleRate;
    g_musicClock.HandBuffer(g_songSeconds, songSeconds, counter, mixed < frames, speed);
    g_songSeconds += songSeconds;
}

// The music channel's next frames into g_mixBuffer: the song, then the bed; under the lock.
void MixSong(size_t frames, int64_t counter)
{
    g_mixBuffer.assign(frames * 2, 0.0f);
    MixSongStems(frames, counter);
    MixBed(frames);
}

// Keeps the buffer just mixed for a test or a benchmark that asked for it.
void Capture(int64_t counter)
{
    if (!g_capture)
        return;
    g_capture->buffers.push_back({counter, g_capture->samples.size() / 2});
    g_capture->samples.insert(g_capture->samples.end(), g_mixBuffer.begin(), g_mixBuffer.end());
}

template <typename Sample>
void AddToDevice(Sample* out, size_t frames, float scale, float low, float high)
{
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < g_deviceChannels; ++c) {
            const float value = c < 2 ? g_mixBuffer[i * 2 + static_cast<size_t>(c)]
                                      : 0.0f;
            const float mono = g_deviceChannels == 1 ? 0.5f * (g_mixBuffer[i * 2] + g_mixBuffer[i * 2 + 1]) : value;
            const float sum = static_cast<float>(out[i * static_cast<size_t>(g_deviceChannels) + static_cast<size_t>(c)]) + mono * scale;
            out[i * static_cast<size_t>(g_deviceChannels) + static_cast<size_t>(c)] = static_cast<Sample>(std::clamp(sum, low, high));
        }
    }
}

// The mixer's music hook, on the audio thread: the song goes into the device's buffer
// before the effect channels are added.
void SDLCALL MixMusicHook(void*, Uint8* stream, int bytes)
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    if (IsManualClock())
        return; // the test device pulls the music
    const int frameBytes = (SDL_AUDIO_BITSIZE(g_deviceFormat) / 8) * g_deviceChannels;
    const size_t frames = static_cast<size_t>(bytes / frameBytes);
    const int64_t now = PerformanceCounter();
    MixSong(frames, now);
    Capture(now);
    if (g_deviceFormat == AUDIO_F32SYS)
        AddToDevice(reinterpret_cast<float*>(stream), frames, 1.0f, -1.0f, 1.0f);
    else if (g_deviceFormat == AUDIO_S16SYS)
        AddToDevice(reinterpret_cast<Sint16*>(stream), frames, 32767.0f, -32768.0f, 32767.0f);
}

// Under the manual clock: takes every buffer due by now, as a device would have.
void PullTestDevice()
{
    if (!IsManualClock())
        return;
    const int64_t now = PerformanceCounter();
    if (now < g_testStalledUntil)
        return;
    // The manual clock starts again from the real one, which may lie behind the last buffer
    // taken: the device then goes on from now instead of waiting for its old due time.
    if (g_testDueCounter > now + CountsOfFrames(g_bufferSamples))
        g_testDueCounter = now;
    // A song started on the real clock does not replay the time before the switch.
    const int64_t longestCatchUp = 60 * PerformanceFrequency();
    g_testDueCounter = std::max({g_testDueCounter, g_testStalledUntil, now - longestCatchUp});
    while (g_testDueCounter <= now) {
        MixSong(static_cast<size_t>(g_bufferSamples), g_testDueCounter);
        Capture(g_testDueCounter);
        g_testDueCounter += CountsOfFrames(g_bufferSamples);
    }
}

void ReportUnreadable(const std::string& path, const std::string& reason)
{
    static std::set<std::string> reported;
    if (reported.insert(path).second)
        std::fprintf(stderr, "bardwyn: cannot play the music file %s: %s\n", path.c_str(), reason.c_str());
}

} // namespace

void SetMixerBufferSamples(int samples)
{
    if (samples >= 128 && samples <= 8192 && (samples & (samples - 1)) == 0)
        g_bufferSamples = samples;
}

int MixerBufferSamples() { return g_bufferSamples; }

bool OpenAudio(int effectChannels)
{
    if (g_open)
        return true;
    if (!OpenDevice()) {
        // No sound card (or no sound server): a silent device whose clock still runs.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice())
            return false;
    }
    int frequency = kSampleRate;
    int channels = kOutputChannels;
    Uint16 format = AUDIO_S16SYS;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
        g_sampleRate = frequency;
        g_deviceFormat = format;
        g_deviceChannels = channels;
    }
    g_effectChannels = Mix_AllocateChannels(effectChannels);
    Mix_Volume(-1, g_channelVolume);
    Mix_HookMusic(MixMusicHook, nullptr);
    g_open = true;
    return true;
}

void CloseAudio()
{
    if (!g_open)
        return;
    Mix_HookMusic(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    {
        std::lock_guard<std::mutex> guard(g_musicLock);
        g_musicOnChannel = nullptr;
        g_bed = {};
    }
    g_effectChannels = 0;
    g_open = false;
}

std::string AudioDriverName()
{
    const char* name = g_open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void SoundClipDeleter::operator()(SoundClip* clip) const
{
    if (g_open)
        Mix_FreeChunk(clip->chunk);
    delete clip;
}

SoundClipPtr LoadSoundClip(std::string_view path)
{
    std::vector<unsigned char> bytes;
    if (!g_open || !ReadWholeFile(path, bytes) || bytes.empty())
        return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk)
        return nullptr;
    // The mixer converts in a buffer several times the size of the converted sound (mono to
    // stereo: four times the file) and keeps all of it; only the converted samples stay.
    if (chunk->allocated && chunk->alen > 0)
        if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen))
            chunk->abuf = static_cast<Uint8*>(fitted);
    return SoundClipPtr(new SoundClip{chunk});
}

void PlayOnChannel(int channel, const SoundClip* clip, bool looping, bool paused)
{
    if (!g_open || !clip || channel < 0 || channel >= g_effectChannels)
        return;
    const int loops = looping ? -1 : 0;
    if (!paused) {
        Mix_PlayChannel(channel, clip->chunk, loops);
        return;
    }
    // Silent until paused, so not a sample of it is heard before the resume.
    Mix_Volume(channel, 0);
    Mix_PlayChannel(channel, clip->chunk, loops);
    Mix_Pause(channel);
    Mix_Volume(channel, g_channelVolume);
}

void PauseChannels(bool paused)
{
    if (!g_open)
        return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

void HaltChannels()
{
    if (g_open)
        Mix_HaltChannel(-1);
}

bool IsChannelPlaying(int channel)
{
    return g_open && channel >= 0 && channel < g_effectChannels && Mix_Playing(channel) != 0;
}

int PlayingChannelCount() { return g_open ? Mix_Playing(-1) : 0; }

void SetChannelsVolume(float volume)
{
    g_channelVolume = MixerVolume(volume);
    if (g_open)
        Mix_Volume(-1, g_channelVolume);
}

void MusicStreamDeleter::operator()(MusicStream* stream) const
{
    {
        std::lock_guard<std::mutex> guard(g_musicLock);
        if (g_musicOnChannel == stream)
            g_musicOnChannel = nullptr;
        if (g_bed.stream == stream)
            g_bed = {};
    }
    delete stream;
}

MusicStreamPtr OpenMusicStems(const std::vector<std::string>& paths)
{
    MusicStreamPtr stream(new MusicStream);
    for (const std::string& path : paths) {
        std::string reason = "no sound device";
        std::unique_ptr<MusicStem> decoder = g_open ? MusicStem::Open(path, g_sampleRate, reason) : nullptr;
        if (decoder)
            stream->stems.push_back({path, std::move(decoder)});
        else if (g_open)
            ReportUnreadable(path, reason);
    }
    return stream;
}

MusicStreamPtr OpenMusicStream(std::string_view path) { return OpenMusicStems({std::string(path)}); }

int StemCount(const MusicStream* stream) { return stream ? static_cast<int>(stream->stems.size()) : 0; }

int StemIndex(const MusicStream* stream, std::string_view path)
{
    for (int i = 0; i < StemCount(stream); ++i)
        if (stream->stems[static_cast<size_t>(i)].path == path)
            return i;
    return -1;
}

void SetStemVolume(const MusicStream* stream, int stem, float volume)
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
    if (stem >= 0 && stem < StemCount(stream))
        const_cast<MusicStream*>(stream)->stems[static_cast<size_t>(stem)].volume = std::clamp(volume, 0.0f, 1.0f);
}

void PlayMusic(const MusicStream* stream, bool looping, bool paused, double startSeconds)
{
    if (!stream)
        return;
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
    MusicStream* song = const_cast<MusicStream*>(stream);
    const int64_t skipFrames = std::max<int64_t>(0, std::llround(startSeconds * g_sampleRate));
    std::vector<float> skipped(static_cast<size_t>(skipFrames) * 2);
    for (MusicStream::Stem& stem : song->stems) {
        stem.decoder->Rewind();
        stem.decoder->MixInto(skipped.data(), static_cast<size_t>(skipFrames), 0.0f);
    }
    g_musicOnChannel = song;
    g_musicLooping = looping;
    g_musicPaused = false;
    g_songSeconds = static_cast<double>(skipFrames) / g_sampleRate;
    g_stretch.Restart(g_sampleRate);
    const int64_t now = PerformanceCounter();
    g_musicClock.Start(g_songSeconds, now, song->stems.empty() || !g_open, g_stretch.Speed());
    g_testDueCounter = now;
    g_testStalledUntil = 0;
    if (paused) {
        g_musicPaused = true;
        g_musicClock.SetPaused(true, now);
    }
}

void PauseMusic(bool paused)
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
    if (!g_musicOnChannel)
        return;
    g_musicPaused = paused;
    g_musicClock.SetPaused(paused, PerformanceCounter());
}

void SetMusicChannelVolume(float volume)
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
    g_musicVolume = std::clamp(volume, 0.0f, 1.0f);
}

float MusicChannelVolume()
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    return g_musicVolume;
}

void PlayBed(const MusicStream* stream, float level, double fadeSeconds)
{
    if (!stream)
        return;
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
    MusicStream* bed = const_cast<MusicStream*>(stream);
    const float target = std::clamp(level, 0.0f, 1.0f);
    if (g_bed.stream == bed) { // still on (perhaps fading out): it goes on from where it is
        g_bed.target = target;
        g_bed.gainStep = GainStep(g_bed.gain, target, fadeSeconds);
        return;
    }
    for (MusicStream::Stem& stem : bed->stems)
        stem.decoder->Rewind();
    g_bed = {bed, 0.0f, target, GainStep(0.0f, target, fadeSeconds)};
}

void FadeOutBed(double fadeSeconds)
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
    if (!g_bed.stream)
        return;
    if (fadeSeconds <= 0.0) {
        g_bed = {};
        return;
    }
    g_bed.target = 0.0f;
    g_bed.gainStep = GainStep(g_bed.gain, 0.0f, fadeSeconds);
}

bool IsBedPlaying()
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
    return g_bed.stream != nullptr;
}

bool IsMusicOver()
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
    return !g_musicOnChannel || g_musicClock.IsFree();
}

bool IsMusicPlaying()
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    return g_musicOnChannel != nullptr;
}

bool IsMusicPaused()
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    return g_musicOnChannel && g_musicPaused;
}

void SetMusicSpeed(double speed)
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    g_stretch.SetSpeed(speed);
}

double MusicPositionSeconds()
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
    return g_musicOnChannel ? g_musicClock.Position(PerformanceCounter()) : 0.0;
}

void UpdateAudio()
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
}

double AudioBufferSeconds() { return static_cast<double>(g_bufferSamples) / g_sampleRate; }

int AudioSampleRate() { return g_sampleRate; }

void StallTestAudioDevice(double seconds)
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
    g_testStalledUntil = PerformanceCounter() + static_cast<int64_t>(seconds * static_cast<double>(PerformanceFrequency()));
}

void CaptureMusicOutput(AudioCapture* capture)
{
    std::lock_guard<std::mutex> guard(g_musicLock);
    PullTestDevice();
    g_capture = capture;
}

} // namespace platform
