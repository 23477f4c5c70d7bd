#pragma once
// Sound output: numbered effect channels and the one music channel, over the system's mixer.
// Without a usable sound device the output falls back to a silent driver whose clock still
// runs, so music plays (and its position advances) on any machine. Failures are silent: a
// clip or stream that cannot be read is null, and playing null does nothing. Main thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Opens the default device with effectChannels effect channels (0 .. effectChannels - 1),
// or SDL's "dummy" driver when that fails. Opening twice keeps the first device. False only
// when not even the dummy driver opens.
bool OpenAudio(int effectChannels);
// Samples in each buffer the mixer hands the device, for the next OpenAudio (1024 until set,
// about 23 ms at 44.1 kHz): fewer are heard sooner, more survive a busy machine. A value that
// is not a power of two between 128 and 8192 is ignored.
void SetMixerBufferSamples(int samples);
int MixerBufferSamples();
// Stops everything and closes the device. Clips and streams must be freed before.
void CloseAudio();
// Name of the open driver ("pulseaudio", "dummy", ...), empty when closed.
std::string AudioDriverName();

// A sound effect, decoded whole when loaded.
struct SoundClip;
struct SoundClipDeleter {
    void operator()(SoundClip* clip) const;
};
using SoundClipPtr = std::unique_ptr<SoundClip, SoundClipDeleter>;
// wav, ogg or mp3; null when the file is missing or cannot be decoded or no device is open.
SoundClipPtr LoadSoundClip(std::string_view path);

// Plays clip from its start on channel, cutting off whatever the channel played. A channel
// started while its channels are paused waits paused.
void PlayOnChannel(int channel, const SoundClip* clip, bool looping, bool paused);
void PauseChannels(bool paused); // every effect channel
void HaltChannels();             // every effect channel
bool IsChannelPlaying(int channel); // playing or paused
int PlayingChannelCount();
void SetChannelsVolume(float volume); // 0..1

// The music: one song of one or more stems (a single file for the game's own songs, the
// audio files of a song folder), mixed by the game's own stage so that every stem starts
// together and stays sample-aligned. Each stem is decoded as a stream while it plays.
struct MusicStream;
struct MusicStreamDeleter {
    void operator()(MusicStream* stream) const; // stops it first if it is on the music channel
};
using MusicStreamPtr = std::unique_ptr<MusicStream, MusicStreamDeleter>;
// Opens every stem; a stem that cannot be read is said once on standard error, naming the
// file, and left out. Never null: a song without any readable stem plays silently on the
// platform clock, so whatever follows its position still reaches its end.
MusicStreamPtr OpenMusicStems(const std::vector<std::string>& paths);
MusicStreamPtr OpenMusicStream(std::string_view path); // one stem
// Stems that could be read, in the order of the paths given (unreadable ones left out, so
// use StemIndex to find a path's stem); -1 when the path has no stem.
int StemCount(const MusicStream* stream);
int StemIndex(const MusicStream* stream, std::string_view path);
// The level of one stem (0..1, default 1), on top of the music volume; at once, sample-exact.
void SetStemVolume(const MusicStream* stream, int stem, float volume);

// Plays the stream on the music channel from startSeconds (a small lead-in to skip),
// replacing what played there.
void PlayMusic(const MusicStream* stream, bool looping, bool paused, double startSeconds = 0.0);
void PauseMusic(bool paused);
// The speed of the songs played from the next PlayMusic on: 1 as written, down to 0.5 (half
// as fast) with the pitch kept. The position (MusicPositionSeconds) stays in seconds of the
// song: it runs at this speed.
void SetMusicSpeed(double speed);
void SetMusicChannelVolume(float volume); // 0..1
float MusicChannelVolume();
// A quiet loop under the pages between songs, mixed on the music channel beside the song
// (which it never replaces) at level times the music volume. It is faded in from silence
// over fadeSeconds, and FadeOutBed fades it out and then lets it go; it never moves the song
// clock, is not stretched and is not paused with the song. Playing another bed replaces it;
// playing the bed that is still on fades it to the new level from where it is.
void PlayBed(const MusicStream* stream, float level, double fadeSeconds);
void FadeOutBed(double fadeSeconds); // 0: at once
// A bed is on the music channel, fading in, playing or fading out.
bool IsBedPlaying();
// Something was started on the music channel and has not been stopped (paused or not).
bool IsMusicPlaying();
bool IsMusicPaused();
// The song on the music channel does not loop and has been handed to the device to its end,
// or nothing was started.
bool IsMusicOver();
// The song clock's source (MusicClock.h): seconds of the music channel's song at the sample
// the device plays now; 0 when nothing was started. After the end of a song that does not
// loop, and for a song without stems, it runs on the platform clock. Never goes backwards
// while one song plays.
double MusicPositionSeconds();
// Per-frame housekeeping (the test device's pull, see below).
void UpdateAudio();

// The device's buffer: its length in seconds (the latency the mixing stage adds on top of
// the system's) and the device's sample rate.
double AudioBufferSeconds();
int AudioSampleRate();

// Under the manual clock (Clock.h) the music is not mixed by the sound device but pulled by
// a test device, a buffer at each buffer's due time on the manual clock, so that every test
// hears exactly the samples of the time it advances. It can stall as a real device can.
void StallTestAudioDevice(double seconds);
// The music handed to the device (the test device or the real one), kept for a test or a
// benchmark: interleaved stereo float, with the counter at which each buffer was taken.
struct CapturedBuffer {
    int64_t counter = 0;
    size_t firstFrame = 0; // into the samples
};
struct AudioCapture {
    std::vector<float> samples;
    std::vector<CapturedBuffer> buffers;
};
void CaptureMusicOutput(AudioCapture* capture); // null stops capturing

} // namespace platform
