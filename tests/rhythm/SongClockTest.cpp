// The song clock follows the music the device plays: a stalled device delays the notes with
// the music, and a song whose music cannot be read still runs to its end on time.
#include "NoteTrackFixture.h"

#include <cmath>

namespace {

using namespace notetracktest;

constexpr double kFps = 60.0;
constexpr int kRate = 44100;

class SongClockTest : public NoteTrackTest {
protected:
    // One frame on the test clock; returns whether the song goes on.
    bool Frame()
    {
        platform::AdvanceManualClock(1.0 / kFps);
        const bool playing = track->Update(static_cast<float>(1.0 / kFps));
        track->Judge();
        return playing;
    }
    static double Now() { return static_cast<double>(platform::PerformanceCounter()) / platform::PerformanceFrequency(); }
};

TEST_F(SongClockTest, AfterA700MsStallOfTheDeviceTheNotesAndTheMusicAgreeWithin2Ms)
{
    // Notes at chart times; the asset pack's music has each onset 16.7 ms after its chart time.
    const std::vector<float> chartMs = {500.0f, 1500.0f, 2500.0f, 3500.0f};
    std::vector<double> clicks;
    for (const float ms : chartMs)
        clicks.push_back(ms * 0.001 + (5.75 / 3.0 - 1.9));
    fixtures::TempFile clickTrack("clicks.wav", fixtures::ClickWav(6.0, clicks, kRate));
    std::vector<ChartNote> notes;
    for (const float ms : chartMs)
        notes.push_back({0, ms, 0, 0});
    chart.reset();
    chart = std::make_unique<fixtures::TempFile>("chart.kzb", charttest::ChartBytes(notes));
    track->ClearSong();
    track->LoadSong(chart->Path().c_str(), clickTrack.Path().c_str());

    platform::AudioCapture capture;
    platform::CaptureMusicOutput(&capture);
    // The moment (test clock) each note is exactly on time, from the song clock of the frames.
    std::vector<double> arrivals(chartMs.size(), -1.0);
    double lastClock = 0.0, lastNow = Now();
    bool stalled = false;
    while (Frame()) {
        const double clock = track->Clock();
        for (size_t i = 0; i < chartMs.size(); ++i) {
            const double onTime = CNoteTrack::NoteOnTime(CNote{chartMs[i] * 0.001f + 5.0f});
            if (arrivals[i] < 0.0 && clock >= onTime && clock > lastClock)
                arrivals[i] = lastNow + (onTime - lastClock) / (clock - lastClock) * (Now() - lastNow);
        }
        lastClock = clock;
        lastNow = Now();
        if (!stalled && track->MusicStarted() && CSoundManager::Instance().GetStreamPosition() > 1.2) {
            platform::StallTestAudioDevice(0.7); // the audio thread stops for 700 ms mid-song
            stalled = true;
        }
    }
    platform::CaptureMusicOutput(nullptr);
    ASSERT_TRUE(stalled);

    // Each click's moment on the device: the buffer that held its first sample, taken at its
    // counter, plays it that many samples later.
    size_t found = 0;
    for (size_t b = 0; b < capture.buffers.size(); ++b) {
        const size_t first = capture.buffers[b].firstFrame;
        const size_t last = b + 1 < capture.buffers.size() ? capture.buffers[b + 1].firstFrame : capture.samples.size() / 2;
        for (size_t frame = first; frame < last && found < clicks.size(); ++frame) {
            if (std::fabs(capture.samples[frame * 2]) < 0.02f)
                continue;
            const double heard = static_cast<double>(capture.buffers[b].counter) / platform::PerformanceFrequency() +
                                 static_cast<double>(frame - first) / platform::AudioSampleRate();
            ASSERT_GE(arrivals[found], 0.0) << "note " << found << " never arrived";
            EXPECT_NEAR(arrivals[found], heard, 0.002) << "note " << found;
            ++found;
            frame += static_cast<size_t>(0.01 * platform::AudioSampleRate()); // past this click
        }
    }
    EXPECT_EQ(found, clicks.size());
}

TEST_F(SongClockTest, ASongWithoutReadableMusicSaysSoOnceAndEndsOnTime)
{
    struct Case {
        const char* name;
        fixtures::Bytes music; // empty: no file at all
    };
    fixtures::Bytes truncated = fixtures::SineWav(2.0, 440.0, 0.3);
    truncated.resize(200); // the header promises two seconds, the file holds a few samples
    const Case cases[] = {
        {"missing", {}},
        {"damaged", fixtures::Bytes(4000, 0x5a)},
        {"truncated", truncated},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = std::string("song-clock-") + c.name + std::to_string(index++) + ".ogg";
        std::unique_ptr<fixtures::TempFile> file;
        if (!c.music.empty())
            file = std::make_unique<fixtures::TempFile>(name, c.music);
        const std::string path = file ? file->Path() : "no/such/folder/" + name;
        CPlayerStats::Instance() = CPlayerStats();
        chart.reset(); // before the new file of the same name is written
        chart = std::make_unique<fixtures::TempFile>("chart.kzb", charttest::ChartBytes({{0, 1000.0f, 0, 0}}));
        track->ClearSong();
        testing::internal::CaptureStderr();
        track->LoadSong(chart->Path().c_str(), path.c_str());
        int frames = 0;
        while (Frame() && frames < 100000)
            ++frames;
        const std::string said = testing::internal::GetCapturedStderr();
        // The note is missed 0.25 s after its moment; it retires in the next frame, and the
        // song ends in the frame after that.
        const double end = CNoteTrack::NoteOnTime(CNote{1.0f + 5.0f}) + 0.25;
        EXPECT_GE(track->Clock(), end) << c.name;
        EXPECT_LE(track->Clock(), end + 3.0 / kFps + 1e-4) << c.name;
        EXPECT_EQ(stats.notesMissed, 1) << c.name;
        if (std::string(c.name) == "truncated") {
            EXPECT_EQ(said, "") << "a short file plays what it holds; the clock runs on after it";
            continue;
        }
        EXPECT_NE(said.find(path), std::string::npos) << c.name << ": " << said;
        EXPECT_EQ(said.find(path), said.rfind(path)) << c.name << ": said once";
    }
}

} // namespace
