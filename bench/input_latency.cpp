// The latency the game adds on its own, in two parts.
//  1. Key press to judge: X key events are sent to the game's window at random moments from a
//     second X connection, as a keyboard's would arrive, while the frame loop runs as the
//     game's does (window events at the frame's start, the drawing, then the input read and
//     judged) at 30, 60 and 144 frames a second. Printed: how far the moment the game gives
//     a key press lies from the moment it was sent (judging places the press there), and how
//     long until the judge sees it (the hit's flash and sound come then).
//  2. Music position to output: the music is mixed through the disk audio driver (what a
//     sound card would be handed, in real time) with mixer buffers of 256 to 4096 samples.
//     Printed: the buffer's length, and how far the song clock, read when a buffer is handed
//     over, lies ahead of the first sample of that buffer.
// Usage: DISPLAY=:N bench_input_latency   (any X display, Xvfb will do)
#include "bench/BenchWindow.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/WavFixture.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kTitle = "Bardwyn latency";
constexpr int kPresses = 60;

double Seconds(int64_t counts) { return static_cast<double>(counts) / static_cast<double>(platform::PerformanceFrequency()); }

double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(share * static_cast<double>(values.size())))];
}

// The top-level window with the title, searched under root; 0 when there is none.
Window FindWindow(Display* display, Window under)
{
    char* name = nullptr;
    if (XFetchName(display, under, &name) && name) {
        const bool found = std::strcmp(name, kTitle) == 0;
        XFree(name);
        if (found)
            return under;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !found; ++i)
            found = FindWindow(display, children[i]);
        if (children)
            XFree(children);
    }
    return found;
}

// Sends the strum key (Down) at random moments, 80 to 170 ms apart; records each press's moment.
class KeySender {
public:
    bool Start()
    {
        display = XOpenDisplay(nullptr);
        if (!display)
            return false;
        window = FindWindow(display, DefaultRootWindow(display));
        if (!window)
            return false;
        worker = std::thread([this] { Run(); });
        return true;
    }
    void Join()
    {
        if (worker.joinable())
            worker.join();
        if (display)
            XCloseDisplay(display);
        display = nullptr;
    }
    bool Done() const { return done; }
    std::vector<int64_t> Sent()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return sent;
    }

private:
    void Send(bool press)
    {
        XKeyEvent event{};
        event.type = press ? KeyPress : KeyRelease;
        event.display = display;
        event.window = window;
        event.root = DefaultRootWindow(display);
        event.time = CurrentTime;
        event.same_screen = True;
        event.keycode = XKeysymToKeycode(display, XK_Down);
        XSendEvent(display, window, True, press ? KeyPressMask : KeyReleaseMask, reinterpret_cast<XEvent*>(&event));
        XFlush(display);
    }
    void Run()
    {
        std::mt19937 random(26);
        std::uniform_int_distribution<int> gapMs(80, 170);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < kPresses; ++i) {
            {
                std::lock_guard<std::mutex> lock(mutex);
                sent.push_back(platform::PerformanceCounter());
            }
            Send(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            Send(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs(random)));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        done = true;
    }

    Display* display = nullptr;
    Window window = 0;
    std::thread worker;
    std::mutex mutex;
    std::vector<int64_t> sent;
    std::atomic<bool> done{false};
};

// Part 1 at fps frames a second: a frame draws (a clear and a swap), then reads and takes the
// play events, as the game's judging does.
bool MeasureKeys(double fps)
{
    KeySender sender;
    if (!sender.Start()) {
        std::fprintf(stderr, "no X display or no game window to send keys to\n");
        return false;
    }
    struct Seen {
        int64_t stamped, judged;
    };
    std::vector<Seen> seen;
    CGuitar& guitar = CGuitar::Instance();
    const int64_t frame = static_cast<int64_t>(static_cast<double>(platform::PerformanceFrequency()) / fps);
    int64_t next = platform::PerformanceCounter();
    while (!sender.Done()) {
        platform::PumpWindowEvents();
        glClear(GL_COLOR_BUFFER_BIT);
        platform::SwapWindow();
        CQRT_DirectInput::Instance().ReadAll();
        const int64_t now = platform::PerformanceCounter();
        for (const PlayEvent& event : guitar.TakePlayEvents())
            if (event.kind == PlayEvent::kStrum)
                seen.push_back({event.counter, now});
        next += frame;
        platform::SleepUntil(next);
    }
    sender.Join();
    const std::vector<int64_t> sent = sender.Sent();
    // Each press seen belongs to the latest one sent before the judge saw it (presses are at
    // least 105 ms apart), so a press the window system lost shifts nothing.
    std::vector<double> stampLate, judgedLate;
    for (const Seen& press : seen) {
        const auto after = std::upper_bound(sent.begin(), sent.end(), press.judged);
        if (after == sent.begin())
            continue;
        const int64_t at = *(after - 1);
        stampLate.push_back(Seconds(press.stamped - at) * 1000.0);
        judgedLate.push_back(Seconds(press.judged - at) * 1000.0);
    }
    std::printf("  %3.0f fps (%.1f ms frames): %zu of %zu presses seen; press moment given %+.1f ms median "
                "(%+.1f .. %+.1f), judged after %.1f ms median, %.1f ms at worst\n",
                fps, 1000.0 / fps, seen.size(), sent.size(), Percentile(stampLate, 0.5), Percentile(stampLate, 0.0),
                Percentile(stampLate, 0.999), Percentile(judgedLate, 0.5), Percentile(judgedLate, 0.999));
    return true;
}

// Part 2 with a mixer buffer of samples: the music (a tone) plays for two seconds; the song
// clock is read every millisecond and compared at each buffer's hand-over with that buffer's
// first sample.
void MeasureMixer(int samples, const std::string& music)
{
    platform::SetMixerBufferSamples(samples);
    if (!platform::OpenAudio(8) || platform::AudioDriverName() != "disk") {
        std::fprintf(stderr, "the disk audio driver did not open\n");
        return;
    }
    platform::MusicStreamPtr stream = platform::OpenMusicStream(music);
    platform::AudioCapture capture;
    platform::CaptureMusicOutput(&capture);
    platform::PlayMusic(stream.get(), false, false);
    struct Reading {
        int64_t at;
        double position;
    };
    std::vector<Reading> readings;
    const int64_t end = platform::PerformanceCounter() + 2 * platform::PerformanceFrequency();
    while (platform::PerformanceCounter() < end) {
        readings.push_back({platform::PerformanceCounter(), platform::MusicPositionSeconds()});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    platform::CaptureMusicOutput(nullptr);
    const double rate = platform::AudioSampleRate();
    std::vector<double> ahead;
    size_t r = 0;
    // The first buffers fill the device before the clock runs: skip a quarter second.
    for (const platform::CapturedBuffer& buffer : capture.buffers) {
        if (static_cast<double>(buffer.firstFrame) / rate < 0.25)
            continue;
        while (r + 1 < readings.size() && readings[r + 1].at <= buffer.counter)
            ++r;
        if (r + 1 >= readings.size())
            break;
        ahead.push_back((readings[r].position + Seconds(buffer.counter - readings[r].at) -
                         static_cast<double>(buffer.firstFrame) / rate) * 1000.0);
    }
    std::printf("  %4d samples: buffer %5.1f ms; song clock at a hand-over minus its first sample %+.1f ms median "
                "(%+.1f .. %+.1f)\n",
                samples, platform::AudioBufferSeconds() * 1000.0, Percentile(ahead, 0.5), Percentile(ahead, 0.0),
                Percentile(ahead, 0.999));
    stream.reset();
    platform::CloseAudio();
}

} // namespace

int main()
{
    const std::string raw = "/tmp/bardwyn-bench-latency-" + std::to_string(::getpid()) + ".raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    platform::SetMessageBoxHook([](const std::string&, const std::string&) {});
    if (!bench::OpenBenchWindow(kTitle))
        return 1;
    CQRT_DirectInput::Instance().Initialize(false);
    CGuitar::Instance().Initialize();

    std::printf("key press to judge (X key events to the window, the frame loop's order):\n");
    for (const double fps : {30.0, 60.0, 144.0})
        if (!MeasureKeys(fps))
            return 1;

    std::printf("music position to output (disk audio driver):\n");
    fixtures::TempFile music("bench-latency.wav", fixtures::SineWav(3.0, 440.0, 0.3));
    for (const int samples : {256, 512, 1024, 2048, 4096})
        MeasureMixer(samples, music.Path());
    std::printf("ways to lower it:\n"
                "  - [sound] mixer_buffer = 256 hears the music a buffer sooner (5.8 ms instead of 23.2 at the\n"
                "    default 1024), at the risk of gaps on a busy machine; the audio calibration measures the rest\n"
                "    (sound server, Bluetooth, TV) and judging takes it off;\n"
                "  - a press is stamped when the game next reads the window system's events (at a frame's start\n"
                "    and again before judging), so more frames a second ([display] vsync = off, frame_cap = 0\n"
                "    or a high cap) place presses closer to their moment and show the hit sooner.\n");
    std::remove(raw.c_str());
    platform::CloseWindow();
    return 0;
}
