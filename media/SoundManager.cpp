/*
 * Sits between the game and the platform audio calls, deciding when an effect's file is decoded
 * and how long its clip stays in memory. CreateSound leaves an accepted file decoded, noted as
 * short or noted as long; PrepareSound and DecodeNotedEffects turn notes into clips, and PlaySound
 * prepares before it plays. The pause flag is shared by effects and music and is passed along when
 * either is started, so that a sound begun during a pause starts paused.
 */
#include "media/SoundManager.h"

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"

#include <algorithm>
#include <string>

namespace {
// A volume outside 0..1 (or not a number) becomes the nearest end.
float ClampVolume(float volume) { return volume > 0.0f ? std::min(volume, 1.0f) : 0.0f; }
} // namespace

CSoundManager& CSoundManager::Instance()
{
    static CSoundManager manager;
    return manager;
}

CSoundManager::CSoundManager()
{
    // The device comes first, with one channel per slot; only then are the starting volumes sent
    // to it.
    platform::OpenAudio(sound::kSlotCount);
    ApplyVolumes();
}

CSoundManager::~CSoundManager() { Release(); }

void CSoundManager::CreateSound(std::string_view path, int id, bool looping, Decode decode)
{
    // A slot that has been played is not reloaded, since its channel may still be using the clip
    // that would be freed.
    if (!IsSlot(id) || slots[id].played)
        return;
    Slot& slot = slots[id];
    slot.clip.reset();
    slot.longEffectPath.clear();
    slot.notedPath.clear();
    // Effects are decoded whole into memory: a huge file in a data folder would take gigabytes.
    const uintmax_t bytes = platform::FileSize(path);
    if (bytes > kMaxEffectBytes) {
        platform::ShowMessageBox("The sound effect " + platform::NativePath(path) + " is larger than " +
                                     std::to_string(kMaxEffectBytes >> 20) + " MB and is not played.",
                                 "Damaged data", platform::MessageIcon::Warning);
        return;
    }
    slot.looping = looping;
    // Size outranks the decode argument: a 3 MB file is noted as long even with Decode::Now, while
    // one of exactly 1 MB still counts as short.
    if (bytes > kDecodeWhenNeededBytes)
        slot.longEffectPath = path;
    else if (decode == Decode::Later)
        slot.notedPath = path;
    else
        slot.clip = platform::LoadSoundClip(path);
}

void CSoundManager::DecodeNoted(Slot& slot)
{
    if (slot.notedPath.empty())
        return;
    // The note is dropped whether or not loading gave a clip, so an unreadable short file is tried
    // once and not at every play.
    slot.clip = platform::LoadSoundClip(slot.notedPath);
    slot.notedPath.clear();
}

void CSoundManager::DecodeNotedEffects()
{
    for (Slot& slot : slots)
        DecodeNoted(slot);
}

void CSoundManager::FreeIdleLongEffects(int kept)
{
    for (int id = 0; id < sound::kSlotCount; ++id) {
        Slot& slot = slots[id];
        // Only long effects can go, because their path is kept and they can be decoded again; no
        // path is kept for a decoded short one. A clip whose channel is playing stays, as it is
        // still in use.
        if (id != kept && !slot.longEffectPath.empty() && slot.clip && !platform::IsChannelPlaying(id))
            slot.clip.reset();
    }
}

void CSoundManager::PrepareSound(int id)
{
    if (!IsSlot(id))
        return;
    DecodeNoted(slots[id]);
    if (slots[id].longEffectPath.empty())
        return;
    // Also when this one is decoded already: whatever was decoded since must not stay held.
    FreeIdleLongEffects(id);
    if (!slots[id].clip)
        slots[id].clip = platform::LoadSoundClip(slots[id].longEffectPath);
}

void CSoundManager::PlaySound(int id)
{
    if (!IsSlot(id))
        return;
    PrepareSound(id);
    Slot& slot = slots[id];
    // The slot's number is its channel: playing it again restarts it instead of layering a copy.
    platform::PlayOnChannel(id, slot.clip.get(), slot.looping, paused);
    // Set even when there was no clip to play; from here on CreateSound leaves the slot alone.
    slot.played = true;
}

void CSoundManager::StopEffects() { platform::HaltChannels(); }

void CSoundManager::CreateStream(std::string_view path, bool looping) { CreateStream(MusicStems{{std::string(path)}, {}}, looping); }

void CSoundManager::CreateStream(const MusicStems& stems, bool looping)
{
    stream = platform::OpenMusicStems(stems.paths);
    streamLooping = looping;
    // Set whatever the opening gave, so ReleaseStream goes by the call made and not by whether a
    // file could be read.
    streamOpen = true;
    missStem = stems.dimmedOnMiss.empty() ? -1 : platform::StemIndex(stream.get(), stems.dimmedOnMiss);
    missStemVolume = 1.0f;
}

void CSoundManager::PlayStream(double startSeconds)
{
    platform::PlayMusic(stream.get(), streamLooping, paused, startSeconds);
}

void CSoundManager::ReleaseStream()
{
    if (!streamOpen)
        return;
    stream.reset();
    streamOpen = false;
    missStem = -1;
    missStemVolume = 1.0f;
}

void CSoundManager::StartBed(std::string_view path, float level, double fadeInSeconds)
{
    // A bed already open for this path is reused, which lets PlayBed carry on from where it is; an
    // empty handle is opened again even for the same path.
    if (!bed || bedPath != path) {
        bed = platform::OpenMusicStream(path);
        bedPath = path;
    }
    platform::PlayBed(bed.get(), level, fadeInSeconds);
}

void CSoundManager::StopBed(double fadeOutSeconds) { platform::FadeOutBed(fadeOutSeconds); }

bool CSoundManager::IsBedPlaying() const { return platform::IsBedPlaying(); }

bool CSoundManager::IsStreamOver() const { return platform::IsMusicOver(); }

void CSoundManager::SetMusicSpeed(double speed) { platform::SetMusicSpeed(speed); }

double CSoundManager::GetStreamPosition() const { return platform::MusicPositionSeconds(); }

void CSoundManager::SetMusicVolume(float volume)
{
    musicVolume = ClampVolume(volume);
    ApplyVolumes();
}

void CSoundManager::SetMissStemVolume(float volume)
{
    if (!HasMissStem())
        return;
    missStemVolume = ClampVolume(volume);
    // Reaches the open stream only: the next CreateStream puts the level back to 1.
    platform::SetStemVolume(stream.get(), missStem, missStemVolume);
}

void CSoundManager::SetEffectsVolume(float volume)
{
    effectsVolume = ClampVolume(volume);
    ApplyVolumes();
}

void CSoundManager::ApplyVolumes()
{
    platform::SetChannelsVolume(effectsVolume);
    platform::SetMusicChannelVolume(musicVolume);
}

void CSoundManager::TogglePause()
{
    paused = !paused;
    platform::PauseMusic(paused);
    platform::PauseChannels(paused);
}

void CSoundManager::Update() { platform::UpdateAudio(); }

void CSoundManager::Release()
{
    // Streams and clips are let go while the device is still open; closing it comes last.
    ReleaseStream();
    bed.reset();
    for (Slot& slot : slots)
        slot.clip.reset();
    platform::CloseAudio();
}
