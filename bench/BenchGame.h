#pragma once
// The whole game in the benchmark window, on the test clock: what the benchmarks that play
// through the game object start from.
#include "app/FramePump.h"
#include "bench/BenchWindow.h"
#include "game/Game.h"
#include "platform/Clock.h"
#include "platform/FontRasterizer.h"

#include <chrono>

namespace bench {

// Seconds that opening took: the window with its GL context, then the game's start-up.
struct OpenSeconds {
    double window = 0;
    double game = 0;
};

// Null when no window can be opened (said on stderr).
inline CGame* OpenBenchGame(OpenSeconds* seconds = nullptr)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    platform::UseManualClock(true);
    platform::PrepareFontMatching(); // as the game does, while the window opens
    if (!OpenBenchWindow("Bardwyn"))
        return nullptr;
    const Clock::time_point opened = Clock::now();
    CGame& game = TheGame();
    framepump::InitGL(game);
    framepump::ResizeScene(framepump::kScreenWidth, framepump::kScreenHeight);
    if (seconds)
        *seconds = {std::chrono::duration<double>(opened - start).count(),
                    std::chrono::duration<double>(Clock::now() - opened).count()};
    return &game;
}

} // namespace bench
