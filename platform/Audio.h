#pragma once
// Sound output: numbered effect channels and the one music channel, over the system's mixer.
// Without a usable sound device the output falls back to a silent driver whose clock still
// runs, so music plays (and its position advances) on any machine. Failures are silent: a
// clip or stream that cannot be read is null, and playing null does nothing. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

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

// A music stream, decoded while it plays.
struct MusicStream;
struct MusicStreamDeleter {
    void operator()(MusicStream* stream) const; // stops it first if it is on the music channel
};
using MusicStreamPtr = std::unique_ptr<MusicStream, MusicStreamDeleter>;
MusicStreamPtr OpenMusicStream(std::string_view path);

// Plays the stream on the music channel from its start, replacing what played there.
void PlayMusic(const MusicStream* stream, bool looping, bool paused);
void PauseMusic(bool paused);
void SetMusicChannelVolume(float volume); // 0..1
// Milliseconds of the music channel (AudioPlayhead.h): 0 when nothing was started; holds
// its last value once the stream has ended.
uint32_t MusicPositionMs();
// Per-frame housekeeping: notices the end of the music.
void UpdateAudio();

} // namespace platform
