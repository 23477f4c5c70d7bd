#pragma once
// All sound of the game: 38 numbered effect slots (media/SoundIds.h), each playing on a
// channel of its own so that replaying a number restarts it, and one music stream whose
// position is the song clock. The effects volume applies to the effects alone, the music
// volume to the music alone (and to the bed beside it). Pausing pauses both. Nothing here
// reports failure: a missing file leaves its slot or the stream silent. Main thread.
#include "media/SoundIds.h"
#include "platform/Audio.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The music of a song of several stems (a song folder's audio files), played together, and
// the stem a miss dims instead of the whole music (empty: the whole music is dimmed).
struct MusicStems {
    std::vector<std::string> paths;
    std::string dimmedOnMiss;
};

class CSoundManager {
public:
    // Created on first use; opens the sound device (or the silent fallback).
    static CSoundManager& Instance();

    // Effect files larger than this are refused.
    static constexpr uintmax_t kMaxEffectBytes = 16u << 20;
    // Effect files larger than this (the narrations and ambiences: a few MB each, twice that
    // decoded to the device's stereo) are decoded when first needed instead of at start-up,
    // and an idle one is freed when another of them is decoded, so that only the long
    // effects in use take memory.
    static constexpr uintmax_t kDecodeWhenNeededBytes = 1u << 20;

    enum class Decode { Now, Later };
    // Loads the file into slot id (0 .. 37) unless that slot has already been played. A file
    // larger than kMaxEffectBytes is refused with a message and leaves the slot silent; one
    // larger than kDecodeWhenNeededBytes is only noted and read by PrepareSound. With
    // Decode::Later a short one is only noted too, and decoded by DecodeNotedEffects or when
    // it is first prepared or played.
    void CreateSound(std::string_view path, int id, bool looping, Decode decode = Decode::Now);
    // Decodes every short effect noted with Decode::Later that is not decoded yet.
    void DecodeNotedEffects();
    // Decodes a long effect of slot id now, so that playing it later does not stall a frame,
    // and frees the other idle long effects; a short one noted for later is decoded too.
    // Nothing for a short effect decoded already.
    void PrepareSound(int id);
    // Plays slot id from its start, cutting off its previous playing; prepares it first.
    void PlaySound(int id);
    // Whether slot id holds decoded sound.
    bool IsDecoded(int id) const { return IsSlot(id) && slots[id].clip != nullptr; }
    // Stops every effect; the music keeps playing.
    void StopEffects();

    // Opens the music stream. The previous one is not released here; callers release it first.
    void CreateStream(std::string_view path, bool looping);
    // The same for a song of several stems, which start on the same sample.
    void CreateStream(const MusicStems& stems, bool looping);
    // Starts the stream from startSeconds, paused while the manager is paused.
    void PlayStream(double startSeconds = 0.0);
    // The speed of the streams played from the next PlayStream on (1 as written, down to 0.5
    // with the pitch kept); their position stays in seconds of the music.
    void SetMusicSpeed(double speed);
    // Closes the stream if one is open.
    void ReleaseStream();
    // How many stems of the open stream could be read (0: it plays silently, or none is open).
    int ReadableStemCount() const { return platform::StemCount(stream.get()); }
    // Seconds of the music at the sample being played (platform::MusicPositionSeconds).
    double GetStreamPosition() const;

    // A quiet loop under a page between songs (platform::PlayBed): beside the music stream,
    // never on the song clock. Starting the bed that is still on (or fading out) fades it to
    // level from where it is; another one replaces it. StopBed fades it out.
    void StartBed(std::string_view path, float level, double fadeInSeconds);
    void StopBed(double fadeOutSeconds);
    bool IsBedPlaying() const;
    // The music stream has played to its end (one that does not loop), or none plays.
    bool IsStreamOver() const;

    // Both volumes are clamped to 0..1 and start at 1.
    void SetMusicVolume(float volume);
    float GetMusicVolume() const { return musicVolume; }
    void SetEffectsVolume(float volume);
    float GetEffectsVolume() const { return effectsVolume; }
    // The level (0..1, from 1 for each stream) of the stem a miss dims; false when the stream
    // has no such stem, and a miss dims the whole music.
    bool HasMissStem() const { return missStem >= 0; }
    void SetMissStemVolume(float volume);
    float GetMissStemVolume() const { return missStemVolume; }

    // Pauses or resumes music and effects together.
    void TogglePause();
    bool IsPaused() const { return paused; }

    // Once per frame where the world map runs; notices the end of the music.
    void Update();
    // Frees every sound and closes the device; runs at process exit.
    void Release();

    ~CSoundManager();

private:
    CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    void ApplyVolumes();
    static bool IsSlot(int id) { return id >= 0 && id < sound::kSlotCount; }

    void FreeIdleLongEffects(int kept); // all but slot kept

    struct Slot {
        platform::SoundClipPtr clip;
        std::string longEffectPath; // a long effect's file, decoded when needed; else empty
        std::string notedPath;      // a short effect's file, noted to be decoded later; else empty
        bool looping = false;
        bool played = false;
    };
    static void DecodeNoted(Slot& slot);
    std::array<Slot, sound::kSlotCount> slots;
    platform::MusicStreamPtr stream;
    platform::MusicStreamPtr bed;
    std::string bedPath;
    bool streamOpen = false;
    bool streamLooping = false;
    int missStem = -1; // index in the stream
    float missStemVolume = 1.0f;
    bool paused = false;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
};
