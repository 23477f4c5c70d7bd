// Frame time of the main thread drawing the three fighters, with and without the battle
// thread stepping and skinning them, and how long the main thread's share of the battle
// (presenting the newest poses, switching clips) takes while the thread runs. Run with
// SDL_VIDEODRIVER=offscreen for a headless figure; under `taskset -c 0` for one core.
#include "app/BattleThread.h"
#include "app/CriticalSection.h"
#include "app/Timer.h"
#include "bench/BenchWindow.h"
#include "platform/MessageBox.h"
#include "scene/GLState.h"
#include "tests/battle/BattleScene.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace battletest;

constexpr int kWarmUpFrames = 60;
constexpr int kFrames = 500;
constexpr int kRounds = 4;

struct Figures {
    double mean = 0, median = 0, p99 = 0, worst = 0; // milliseconds
};

Figures Summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    Figures f;
    for (double s : samples)
        f.mean += s;
    f.mean /= static_cast<double>(samples.size());
    f.median = samples[samples.size() / 2];
    f.p99 = samples[samples.size() * 99 / 100];
    f.worst = samples.back();
    return f;
}

void Print(const char* what, const Figures& f)
{
    std::printf("%-38s mean %7.3f  median %7.3f  p99 %7.3f  worst %7.3f ms\n", what, f.mean, f.median, f.p99,
                f.worst);
}

struct FrameRun {
    std::vector<double> frames;
    std::vector<double> battleShare; // Present and the clip switches of the frame
};

void Append(FrameRun& to, const FrameRun& from)
{
    to.frames.insert(to.frames.end(), from.frames.begin(), from.frames.end());
    to.battleShare.insert(to.battleShare.end(), from.battleShare.begin(), from.battleShare.end());
}

// One frame as the game draws a song: the battle's share, then the scene and the models.
FrameRun RunFrames(BattleScene& scene, int frames)
{
    FrameRun run;
    CSceneRegistry& registry = CSceneRegistry::Instance();
    for (int frame = 0; frame < frames; ++frame) {
        CTimer frameTimer, shareTimer;
        frameTimer.Start();
        shareTimer.Start();
        if (frame % 30 == 0) {
            CLockGuard guard(BattleLock());
            scene.battle.PlayClip(BC::Enemy, BA::Attack);
            scene.battle.PlayClip(frame % 60 == 0 ? BC::Wedge : BC::Mervin, BA::Hurt);
        }
        scene.battle.Present();
        const double share = shareTimer.GetElapsedSeconds();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SetPerspectiveProjection(800, 600);
        glTranslatef(-3.0f, -2.0f, -12.0f);
        registry.DrawSceneList();
        registry.DrawModelList();
        platform::SwapWindow();
        glFinish();
        run.frames.push_back(frameTimer.GetElapsedSeconds() * 1000.0);
        run.battleShare.push_back(share * 1000.0);
    }
    return run;
}

} // namespace

int main()
{
    if (!bench::OpenBenchWindow("Bardwyn battle bench"))
        return 1;
    platform::SetMessageBoxHook([](const std::string&, const std::string&) {}); // no pictures here
    {
        ScratchFolder folder("battle-bench");
        BattleFiles files;
        files.gridSide = 48; // 2304 vertices per fighter
        files.influencesPerVertex = 3;
        files.keysPerClip = 20;
        BattleScene scene(files);

        constexpr int kSteps = 300;
        CTimer stepTimer;
        stepTimer.Start();
        for (int i = 0; i < kSteps; ++i)
            scene.battle.Step(0.001f);
        std::printf("fighters: 3 x %d vertices, %d influences each\n", files.gridSide * files.gridSide,
                    files.influencesPerVertex);
        std::printf("one battle step (animate and skin all three): %.3f ms\n",
                    stepTimer.GetElapsedSeconds() * 1000.0 / kSteps);

        // Alternating rounds, so that warming up and the machine's other load fall on both.
        RunFrames(scene, kWarmUpFrames);
        FrameRun alone, beside;
        for (int round = 0; round < kRounds; ++round) {
            Append(alone, RunFrames(scene, kFrames));
            StartBattleThread(scene.battle);
            RunFrames(scene, kWarmUpFrames);
            Append(beside, RunFrames(scene, kFrames));
            StopBattleThread();
        }

        Print("frame, no battle thread", Summarise(alone.frames));
        Print("frame, battle thread running", Summarise(beside.frames));
        Print("battle share, no battle thread", Summarise(alone.battleShare));
        Print("battle share, battle thread running", Summarise(beside.battleShare));
        const double ratio = Summarise(beside.frames).median / Summarise(alone.frames).median;
        std::printf("median frame time with the thread / without: %.3f\n", ratio);
    }
    platform::SetMessageBoxHook(nullptr);
    platform::CloseWindow();
    return 0;
}
