// Controller latency: the time from a strum to the note track's judging of it, at 60 frames a
// second on the real clock. Every other frame a strum arrives at a random moment inside the
// frame (the hat of a virtual guitar moved, or a key pushed into SDL's queue); at the frame's
// end the judge runs, and the strum (on an empty board, so a miss that costs one morale) must be judged
// there, in the frame it arrived in. Prints, per device, how many were judged in their frame
// and the latency from the event to the end of that judging.
// (bench_input_latency measures key presses sent as X events; this one the joystick path.)
// Usage: bench_controller_latency   (SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy)
#include "bench/BenchNoteTrack.h"
#include "bench/BenchWindow.h"
#include "input/Guitar.h"
#include "input/GuitarIds.h"
#include "input/QRT_DirectInput.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "rhythm/PlayerStats.h"
#include "scene/SceneRegistry.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr int kFrames = 600;
constexpr double kFrameMs = 1000.0 / 60.0;

double NowMs() { return double(SDL_GetPerformanceCounter()) * 1000.0 / double(SDL_GetPerformanceFrequency()); }

void SleepUntil(double ms)
{
    while (NowMs() < ms)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
}

void PushKey(SDL_Scancode key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.type = event.type;
    event.key.timestamp = SDL_GetTicks();
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
}

// A chart without notes: every strum is a miss, which shows that it was judged.
std::string WriteEmptyChart()
{
    const std::string path = "/tmp/bardwyn-bench-controller-latency.kzb";
    std::vector<unsigned char> file(4 + 128, 0);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), out);
    std::fclose(out);
    return path;
}

struct Result {
    int inTheirFrame = 0;
    std::vector<double> latencyMs;
};

// strum(true) makes the strum, strum(false) lets the bar go back.
template <typename Strum>
Result Measure(CNoteTrack& track, Strum strum)
{
    std::mt19937 random(27);
    std::uniform_real_distribution<double> within(0.0, kFrameMs * 0.9);
    Result result;
    double frameStart = NowMs();
    for (int frame = 0; frame < kFrames; ++frame) {
        const bool strumFrame = frame % 2 == 0; // the bar goes back in the frame after
        const double at = frameStart + within(random);
        SleepUntil(at);
        const double madeAt = NowMs();
        strum(strumFrame);
        SleepUntil(frameStart + kFrameMs);
        CPlayerStats::Instance().morale = 50; // a strum miss takes one
        track.Update(float(kFrameMs / 1000.0));
        track.Judge();
        const double judgedAt = NowMs();
        if (strumFrame) {
            if (CPlayerStats::Instance().morale == 49)
                ++result.inTheirFrame;
            result.latencyMs.push_back(judgedAt - madeAt);
        }
        frameStart += kFrameMs;
    }
    return result;
}

void Print(const char* device, Result result)
{
    std::vector<double>& ms = result.latencyMs;
    std::sort(ms.begin(), ms.end());
    double sum = 0.0;
    for (double value : ms)
        sum += value;
    const auto at = [&ms](double share) { return ms[std::min(ms.size() - 1, std::size_t(share * double(ms.size())))]; };
    std::printf("  %-9s %d of %zu strums judged in the frame they arrived in; event to judge: mean %.2f ms, "
                "median %.2f, 99th %.2f, max %.2f (frame %.2f ms)\n",
                device, result.inTheirFrame, ms.size(), sum / double(ms.size()), at(0.5), at(0.99), ms.back(), kFrameMs);
}

} // namespace

int main()
{
    platform::SetMessageBoxHook([](const std::string&, const std::string&) {});
    if (!bench::OpenBenchWindow("Bardwyn"))
        return 1;
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.naxes = 6;
    desc.nbuttons = 12;
    desc.nhats = 1;
    desc.vendor_id = kGuitarVendorId;
    desc.product_id = kGuitarProductId;
    desc.name = "Benchmark guitar";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    SDL_Joystick* guitar = SDL_JoystickOpen(index);
    SDL_JoystickSetVirtualAxis(guitar, 2, 0); // the tilts at rest
    SDL_JoystickSetVirtualAxis(guitar, 4, 0);
    CQRT_DirectInput::Instance().Initialize(false);
    CGuitar::Instance().Initialize();

    LaneFlags lanes;
    const float pauseFade = 0.0f;
    auto track = bench::MakeBenchNoteTrack(lanes, pauseFade);
    const std::string chart = WriteEmptyChart();
    track->LoadSong(chart.c_str(), "/tmp/bardwyn-bench-no-music.ogg");
    for (int i = 0; i < 300; ++i) // past the pre-roll
        track->Update(0.01f);

    std::printf("controller latency, %d frames at 60 frames a second, a strum every other frame at a random moment:\n", kFrames);
    Print("keyboard", Measure(*track, [](bool down) { PushKey(SDL_SCANCODE_DOWN, down); }));
    Print("guitar", Measure(*track, [guitar](bool down) { SDL_JoystickSetVirtualHat(guitar, 0, down ? SDL_HAT_DOWN : SDL_HAT_CENTERED); }));

    track->ClearSong();
    track->ReleaseTextures();
    CSceneRegistry::Instance().ClearScene();
    CQRT_DirectInput::Instance().Shutdown();
    SDL_JoystickClose(guitar);
    SDL_JoystickDetachVirtual(index);
    platform::CloseWindow();
    return 0;
}
