// Frames per second of the empty frame loop (no game work) on the current video driver.
// Run with SDL_VIDEODRIVER=offscreen for a headless figure.
#include "app/FramePump.h"
#include "app/Timer.h"
#include "bench/BenchWindow.h"
#include "game/Game.h"

#include <cstdio>

int main()
{
    if (!bench::OpenBenchWindow("Bardwyn"))
        return 1;
    CGame& game = TheGame();
    framepump::InitGL(game);
    constexpr int kFrames = 2000;
    CTimer timer;
    timer.Start();
    for (int frame = 0; frame < kFrames; ++frame) {
        platform::PumpWindowEvents();
        framepump::DrawFrame();
        platform::SwapWindow();
        framepump::CountFrameForTitle();
    }
    const double seconds = timer.GetElapsedSeconds();
    std::printf("empty frame loop: %d frames in %.3f s = %.1f frames per second\n", kFrames, seconds, kFrames / seconds);
    game.Shutdown();
    platform::CloseWindow();
    return 0;
}
