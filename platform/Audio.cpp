#include "platform/Audio.h"

#include "platform/AudioPlayhead.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

struct SoundClip {
    Mix_Chunk* chunk;
};

struct MusicStream {
    Mix_Music* music;
    uint32_t lengthMs; // 0 when the decoder cannot tell
};

namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;

int g_bufferSamples = 1024; // about 23 ms

bool g_open = false;
int g_effectChannels = 0;
int g_channelVolume = MIX_MAX_VOLUME;
int g_musicVolume = MIX_MAX_VOLUME;
const MusicStream* g_musicOnChannel = nullptr;
AudioPlayhead g_playhead;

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

// With a known length the playhead holds at it by itself; otherwise the mixer tells the end.
// The manual clock of the tests runs apart from the mixer, so only the clock counts there.
void NoticeMusicEnd()
{
    if (g_open && g_musicOnChannel && g_musicOnChannel->lengthMs == 0 && g_playhead.IsActive() && !IsManualClock() &&
        !Mix_PlayingMusic())
        g_playhead.Finish();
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
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    g_effectChannels = Mix_AllocateChannels(effectChannels);
    Mix_Volume(-1, g_channelVolume);
    Mix_VolumeMusic(g_musicVolume);
    g_open = true;
    return true;
}

void CloseAudio()
{
    if (!g_open)
        return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_musicOnChannel = nullptr;
    g_playhead.Stop();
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
    return chunk ? SoundClipPtr(new SoundClip{chunk}) : nullptr;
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
    if (g_musicOnChannel == stream) {
        if (g_open)
            Mix_HaltMusic();
        g_musicOnChannel = nullptr;
        g_playhead.Stop();
    }
    if (g_open)
        Mix_FreeMusic(stream->music);
    delete stream;
}

MusicStreamPtr OpenMusicStream(std::string_view path)
{
    if (!g_open)
        return nullptr;
    std::FILE* file = OpenFile(path, "rb");
    if (!file)
        return nullptr;
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromFP(file, SDL_TRUE), 1);
    if (!music)
        return nullptr;
    const double seconds = Mix_MusicDuration(music);
    const uint32_t lengthMs = seconds > 0.0 ? static_cast<uint32_t>(std::lround(seconds * 1000.0)) : 0;
    return MusicStreamPtr(new MusicStream{music, lengthMs});
}

void PlayMusic(const MusicStream* stream, bool looping, bool paused)
{
    if (!g_open || !stream)
        return;
    const int loops = looping ? -1 : 0;
    if (paused) {
        Mix_VolumeMusic(0);
        Mix_PlayMusic(stream->music, loops);
        Mix_PauseMusic();
        Mix_VolumeMusic(g_musicVolume);
    } else {
        Mix_PlayMusic(stream->music, loops);
    }
    g_musicOnChannel = stream;
    g_playhead.Start(stream->lengthMs, looping, paused);
}

void PauseMusic(bool paused)
{
    if (!g_open)
        return;
    NoticeMusicEnd();
    if (paused)
        Mix_PauseMusic();
    else
        Mix_ResumeMusic();
    g_playhead.SetPaused(paused);
}

void SetMusicChannelVolume(float volume)
{
    g_musicVolume = MixerVolume(volume);
    if (g_open)
        Mix_VolumeMusic(g_musicVolume);
}

uint32_t MusicPositionMs()
{
    NoticeMusicEnd();
    return g_playhead.PositionMs();
}

void UpdateAudio() { NoticeMusicEnd(); }

} // namespace platform
