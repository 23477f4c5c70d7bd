// Cost of the note track's per-frame work with 200 notes on the board: Update (clock, scroll,
// miss line, tails) and Judge (input read, frets, the judging pass over every active note on
// strum frames). A strum is pushed every other frame through SDL's event queue, as a player's
// key would arrive. Usage: bench_note_track   (SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
#include "app/Timer.h"
#include "bench/BenchNoteTrack.h"
#include "bench/BenchWindow.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "platform/MessageBox.h"
#include "rhythm/NoteTrack.h"
#include "scene/SceneRegistry.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kNotes = 200;

void PushKey(SDL_Scancode key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}

// 200 notes 9 ms apart over the five lanes, every fifth with a hold: all on the board at once
// a little after the pre-roll.
std::string WriteChart()
{
    const std::string path = "/tmp/bardwyn-bench-notes.kzb";
    std::vector<unsigned char> file(4 + 128, 0);
    const int32_t count = kNotes;
    std::memcpy(file.data(), &count, 4);
    for (int i = 0; i < kNotes; ++i) {
        const int32_t lane = i % 5;
        const float time = 9.0f * static_cast<float>(i);
        const float length = i % 5 == 0 ? 30.0f : 0.0f;
        unsigned char record[13] = {};
        std::memcpy(record, &lane, 4);
        std::memcpy(record + 4, &time, 4);
        std::memcpy(record + 8, &length, 4);
        file.insert(file.end(), record, record + 13);
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    return path;
}

double Run(CNoteTrack& track, int frames, bool update, bool judge)
{
    CTimer timer;
    timer.Start();
    for (int frame = 0; frame < frames; ++frame) {
        if (update)
            track.Update(1e-6f); // the notes barely move, so all 200 stay on the board
        if (judge) {
            PushKey(SDL_SCANCODE_UP, frame % 2 == 0);
            track.Judge();
        }
    }
    return timer.GetElapsedSeconds() * 1e6 / frames;
}

} // namespace

int main()
{
    platform::SetMessageBoxHook([](const std::string&, const std::string&) {});
    if (!bench::OpenBenchWindow("Bardwyn"))
        return 1;
    CQRT_DirectInput::Instance().Initialize(false);
    CGuitar::Instance().Initialize();

    LaneFlags lanes;
    const float pauseFade = 0.0f;
    auto track = bench::MakeBenchNoteTrack(lanes, pauseFade);
    const std::string chart = WriteChart();
    track->LoadSong(chart.c_str(), "/tmp/bardwyn-bench-no-music.ogg");
    while (track->ActiveNotes().size() < static_cast<size_t>(kNotes))
        track->Update(0.005f);
    PushKey(SDL_SCANCODE_A, true); // green held throughout

    constexpr int kFrames = 20000;
    const double both = Run(*track, kFrames, true, true);
    const double updateOnly = Run(*track, kFrames, true, false);
    const double judgeOnly = Run(*track, kFrames, false, true);
    std::printf("note track, %zu notes and %zu tails on the board, %d frames each:\n", track->ActiveNotes().size(),
                track->HoldTails().size(), kFrames);
    std::printf("  Update + Judge: %.2f us per frame\n", both);
    std::printf("  Update alone:   %.2f us per frame\n", updateOnly);
    std::printf("  Judge alone:    %.2f us per frame (a strum every other frame)\n", judgeOnly);

    track->ClearSong();
    track->ReleaseTextures();
    CSceneRegistry::Instance().ClearScene();
    platform::CloseWindow();
    return 0;
}
