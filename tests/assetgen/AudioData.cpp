/*
 * Gives the audio tests their paths, song table and decoded samples. DecodeMono relies on a live
 * MixerSession whose Open() is true, since it reads chunks as 16-bit stereo without checking.
 */
#include "AudioData.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>

namespace audiotest {

std::string DataPath(const std::string& relative) { return std::string(BARDWYN_DATA_DIR) + "/" + relative; }

bool DataWasGenerated() { return std::filesystem::is_directory(DataPath("Assets")); }

std::vector<Song> ReadSongTable() { return ReadSongList(std::filesystem::path(BARDWYN_SONG_TABLE).parent_path()); }

MixerSession::MixerSession()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0)
        return;
    open = true;
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Decoded chunks come in the device's format, which DecodeMono expects to be this one.
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != kRate || format != AUDIO_S16SYS || channels != 2) {
        // Closed here with open reset, so the destructor does not close the device a second time.
        Mix_CloseAudio();
        open = false;
    }
}

MixerSession::~MixerSession()
{
    if (open)
        Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<std::vector<float>> DecodeMono(const std::string& path)
{
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        return std::nullopt;
    const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
    // alen counts bytes, and a stereo frame of two 16-bit samples takes 4.
    const size_t frames = chunk->alen / 4;
    std::vector<float> mono(frames);
    for (size_t i = 0; i < frames; ++i)
        mono[i] = (samples[2 * i] + samples[2 * i + 1]) / 65536.0f;
    Mix_FreeChunk(chunk);
    return mono;
}

} // namespace audiotest
