#pragma once
// The whole game in the benchmark window, on the test clock: what the benchmarks that play
// through the game object start from.
#include "app/FramePump.h"
#include "bench/BenchWindow.h"
#include "game/Game.h"
#include "platform/Clock.h"

namespace bench {

// Null when no window can be opened (said on stderr).
inline CGame* OpenBenchGame()
{
    platform::UseManualClock(true);
    if (!OpenBenchWindow("Bardwyn"))
        return nullptr;
    CGame& game = TheGame();
    framepump::InitGL(game);
    framepump::ResizeScene(framepump::kScreenWidth, framepump::kScreenHeight);
    return &game;
}

} // namespace bench
