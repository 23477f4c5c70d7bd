#pragma once
// Helpers of the asset-pack audio tests: where the generated data lies, the song table of
// data-src/songs.txt, and decoding files with SDL_mixer on the dummy audio driver.
#include "tools/assetgen/common/SongList.h"

#include <optional>
#include <string>
#include <vector>

namespace audiotest {

constexpr int kRate = 44100;

std::string DataPath(const std::string& relative);

// True when the build generated the data folder (it may be configured not to).
bool DataWasGenerated();

using Song = SongEntry;
// Through the asset generator's own reader.
std::vector<Song> ReadSongTable();

// Opens SDL audio and the mixer at 44.1 kHz, 16-bit stereo for as long as it lives.
class MixerSession {
public:
    MixerSession();
    ~MixerSession();
    bool Open() const { return open; }

private:
    bool open = false;
};

// The whole file decoded by Mix_LoadWAV into mono samples in -1..1; nullopt when the mixer
// cannot load it.
std::optional<std::vector<float>> DecodeMono(const std::string& path);

} // namespace audiotest
