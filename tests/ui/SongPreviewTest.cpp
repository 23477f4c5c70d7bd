// The browser's preview says what is heard: playing once the selection rests when the folder's
// audio decodes, silent when the folder has none or only audio that cannot be decoded.
#include "media/SoundManager.h"
#include "media/WavFixture.h"
#include "ui/SongPreview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(SongPreview, PlaysOnlyWhatDecodesAndSaysSoOtherwise)
{
    CSoundManager& sound = CSoundManager::Instance(); // opens the test device
    sound.ReleaseStream();
    const fs::path root = fs::temp_directory_path() / ("bardwyn-preview-" + std::to_string(::getpid()));
    fs::remove_all(root);
    struct Case {
        const char* folder;
        const char* audioFile; // null: no audio file at all
        bool decodes;
    };
    const Case cases[] = {{"Good", "song.wav", true}, {"Garbage", "song.ogg", false}, {"None", nullptr, false}};
    for (const Case& c : cases) {
        const fs::path folder = root / c.folder;
        fs::create_directories(folder);
        if (c.audioFile) {
            const std::vector<unsigned char> wav = fixtures::SineWav(3.0, 440.0, 0.4);
            std::ofstream out(folder / c.audioFile, std::ios::binary);
            if (c.decodes)
                out.write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
            else
                out << std::string(1024, 'a');
        }
        library::LibrarySong song;
        song.folder = folder.string();
        song.summary.lengthSeconds = 3.0;
        CSongPreview preview;
        preview.Select(&song);
        preview.Update(CSongPreview::kRestSeconds / 2);
        EXPECT_FALSE(preview.Playing() || preview.Silent()) << c.folder << ": still resting";
        preview.Update(CSongPreview::kRestSeconds);
        EXPECT_EQ(preview.Playing(), c.decodes) << c.folder;
        EXPECT_EQ(preview.Silent(), !c.decodes) << c.folder;
        EXPECT_EQ(sound.ReadableStemCount(), c.decodes ? 1 : 0) << c.folder;
        preview.Stop();
        EXPECT_FALSE(preview.Playing() || preview.Silent()) << c.folder;
    }
    fs::remove_all(root);
}

} // namespace
