// Twenty-five songs in a row, each the warm-up song played whole by the autoplayer on the
// manual clock and started again from its result as a retry does, to show whether memory
// stays flat across songs. After each song it prints the resident memory, its growth since
// the first song, and the texture and display-list names alive in the GL context.
// Usage: bench_song_soak DATA_DIR [SONGS]
// SDL_VIDEODRIVER=offscreen for the tests' set-up, or run under Xvfb for an X server's figure.
#include "app/FramePump.h"
#include "bench/BenchGame.h"
#include "bench/BenchWindow.h"
#include "bench/ProcessStatus.h"
#include "game/AutoPlayer.h"
#include "game/Game.h"
#include "platform/Clock.h"
#include "ui/MenuPages.h"

#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr int kWarmup = 3;            // the 30-second warm-up of the free-play list
constexpr double kFrameSeconds = 1.0 / 15.0;
constexpr int kMaxFramesPerSong = 15 * 120;
constexpr GLuint kHighestNameProbed = 1u << 16;


// GL keeps no count of its objects; names up to the highest the game reaches are probed.
int LiveNames(GLboolean (*isName)(GLuint))
{
    int live = 0;
    for (GLuint name = 1; name < kHighestNameProbed; ++name)
        live += isName(name) == GL_TRUE;
    return live;
}

GLboolean IsTexture(GLuint name) { return glIsTexture(name); }
GLboolean IsList(GLuint name) { return glIsList(name); }

bool OnResultPage() { return TheGame().state == kStateMenu && (g_currentPage == 12 || g_currentPage == 14); }

// One frame as the frame pump runs it, with the autoplayer at the frets.
bool Frame(CAutoPlayer& autoPlayer)
{
    CGame& game = TheGame();
    if (game.state == kStatePlaying)
        autoPlayer.Step(game.noteTrack);
    else
        autoPlayer.ReleaseAll();
    platform::AdvanceManualClock(kFrameSeconds);
    platform::PumpWindowEvents();
    const bool running = framepump::DrawFrame();
    platform::SwapWindow();
    return running;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: bench_song_soak DATA_DIR [SONGS]\n");
        return 2;
    }
    const int songs = argc > 2 ? std::atoi(argv[2]) : 25;
    CGame* const opened = bench::OpenBenchGame();
    if (!opened)
        return 1;
    CGame& game = *opened;
    CAutoPlayer autoPlayer;
    Frame(autoPlayer);
    std::printf("start-up: rss %.0f MB (anon %.0f)\n", StatusMegabytes("VmRSS"), StatusMegabytes("RssAnon"));

    double firstSong = 0;
    for (int song = 1; song <= songs; ++song) {
        game.PlayFreePlayLevel(kWarmup);
        int frames = 0;
        while (!OnResultPage() && frames < kMaxFramesPerSong && Frame(autoPlayer))
            ++frames;
        if (!OnResultPage()) {
            std::fprintf(stderr, "song %d did not reach its result page\n", song);
            return 1;
        }
        const double rss = StatusMegabytes("VmRSS");
        if (song == 1)
            firstSong = rss;
        std::printf("song %2d: %4d frames  rss %7.1f MB (anon %7.1f)  growth since song 1 %+6.1f MB  "
                    "(%+5.2f MB a song)  textures %d  display lists %d\n",
                    song, frames, rss, StatusMegabytes("RssAnon"), rss - firstSong,
                    song > 1 ? (rss - firstSong) / (song - 1) : 0.0, LiveNames(IsTexture), LiveNames(IsList));
        std::fflush(stdout);
    }
    game.Shutdown();
    platform::CloseWindow();
    platform::UseManualClock(false);
    return 0;
}
