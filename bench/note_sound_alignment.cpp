// How well the notes follow the music: a click track is played through the disk audio driver
// (what a sound card would be handed, in real time) while the note track runs at 30, 60 and
// 144 frames a second; for every note, the moment the song clock puts it exactly on its
// button is compared with the moment its click's first sample is handed to the device.
// Prints the median and worst offset per frame rate, and the mixer buffer's latency apart.
// Usage: bench_note_sound_alignment   (SDL_VIDEODRIVER=offscreen; sets the disk driver itself)
#include "bench/BenchNoteTrack.h"
#include "bench/OffsetFigures.h"
#include "bench/BenchWindow.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/SoundManager.h"
#include "media/WavFixture.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "rhythm/ChartBytes.h"
#include "rhythm/NoteTrack.h"
#include "scene/SceneRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kNotes = 24;
constexpr double kSpacing = 0.25;                      // seconds between notes
constexpr double kChartToOnset = 5.75 / 3.0 - 1.9;     // the asset pack's music: onset after chart time

double Seconds(int64_t counter) { return static_cast<double>(counter) / platform::PerformanceFrequency(); }

struct Figures {
    double median = 0.0, worst = 0.0, worstFrameLate = 0.0;
};

// Plays the song at fps frames a second in real time; offsets in seconds, note minus sound.
Figures Measure(CNoteTrack& track, const std::string& chart, const std::string& music, double fps)
{
    platform::AudioCapture capture;
    platform::CaptureMusicOutput(&capture);
    track.ClearSong();
    track.LoadSong(chart.c_str(), music.c_str());
    const std::vector<bench::ClockReading> frames = bench::PlayInRealTime(track, fps);
    platform::CaptureMusicOutput(nullptr);

    std::vector<double> offsets;
    double worstFrameLate = 0.0;
    size_t frame = 1;
    size_t buffer = 0;
    for (int i = 0; i < kNotes; ++i) {
        const float chartMs = static_cast<float>(1000.0 * (1.0 + kSpacing * i));
        const double onTime = CNoteTrack::NoteOnTime(CNote{chartMs * 0.001f + 5.0f});
        while (frame < frames.size() && frames[frame].clock < onTime)
            ++frame;
        if (frame >= frames.size())
            break;
        const bench::ClockReading& a = frames[frame - 1];
        const bench::ClockReading& b = frames[frame];
        const double arrival = a.at + (onTime - a.clock) / std::max(1e-9, b.clock - a.clock) * (b.at - a.at);
        // The click's first loud sample and the moment its buffer was handed to the device.
        double heard = -1.0;
        for (; buffer < capture.buffers.size() && heard < 0.0; ++buffer) {
            const size_t first = capture.buffers[buffer].firstFrame;
            const size_t end = buffer + 1 < capture.buffers.size() ? capture.buffers[buffer + 1].firstFrame
                                                                    : capture.samples.size() / 2;
            for (size_t f = first; f < end; ++f) {
                if (std::fabs(capture.samples[f * 2]) > 0.02f) {
                    heard = Seconds(capture.buffers[buffer].counter) + static_cast<double>(f - first) / platform::AudioSampleRate();
                    break;
                }
            }
        }
        // Past this click before looking for the next one.
        while (buffer < capture.buffers.size() && Seconds(capture.buffers[buffer].counter) < heard + 0.1)
            ++buffer;
        if (heard < 0.0)
            break;
        offsets.push_back(arrival - heard);
        worstFrameLate = std::max(worstFrameLate, b.at - heard);
    }
    Figures figures;
    if (offsets.empty())
        return figures;
    const bench::OffsetFigures summary = bench::SummariseOffsets(offsets);
    figures.median = summary.median;
    figures.worst = summary.worst;
    figures.worstFrameLate = worstFrameLate;
    std::printf("  %zu notes measured\n", offsets.size());
    return figures;
}

} // namespace

int main()
{
    const std::string raw = "/tmp/bardwyn-bench-alignment.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    platform::SetMessageBoxHook([](const std::string&, const std::string&) {});
    if (!bench::OpenBenchWindow("Bardwyn"))
        return 1;
    CQRT_DirectInput::Instance().Initialize(false);
    CGuitar::Instance().Initialize();
    CSoundManager::Instance(); // opens the device
    if (platform::AudioDriverName() != "disk") {
        std::fprintf(stderr, "the disk audio driver did not open\n");
        return 1;
    }

    std::vector<ChartNote> notes;
    std::vector<double> clicks;
    for (int i = 0; i < kNotes; ++i) {
        const double chart = 1.0 + kSpacing * i;
        notes.push_back({i % 5, static_cast<float>(chart * 1000.0), 0.0f, 0});
        clicks.push_back(chart + kChartToOnset);
    }
    fixtures::TempFile chart("bench-alignment.kzb", charttest::ChartBytes(notes));
    fixtures::TempFile music("bench-alignment.wav", fixtures::ClickWav(clicks.back() + 1.0, clicks));

    LaneFlags lanes;
    const float pauseFade = 0.0f;
    auto track = bench::MakeBenchNoteTrack(lanes, pauseFade);

    std::printf("note on its button minus its sound handed to the device (disk audio driver, %d Hz):\n",
                platform::AudioSampleRate());
    for (const double fps : {30.0, 60.0, 144.0}) {
        const Figures f = Measure(*track, chart.Path(), music.Path(), fps);
        std::printf("  %3.0f fps: median %+.2f ms, worst %.2f ms (the first frame showing it on time: at most %.1f ms late)\n",
                    fps, f.median * 1000.0, f.worst * 1000.0, f.worstFrameLate * 1000.0);
    }
    std::printf("mixer buffer: %.1f ms (%d samples) between being handed to the device and the end of its playing,\n"
                "on top of the system's own output latency\n",
                platform::AudioBufferSeconds() * 1000.0, static_cast<int>(platform::AudioBufferSeconds() * platform::AudioSampleRate() + 0.5));

    track->ClearSong();
    track->ReleaseTextures();
    CSceneRegistry::Instance().ClearScene();
    CSoundManager::Instance().Release();
    platform::CloseWindow();
    std::remove(raw.c_str());
    return 0;
}
