// How practice sounds on SDL's disk audio driver (what a sound card would be handed, in real
// time). A song folder's music, a 440 Hz tone on the left and a click on the right at every
// note, is played by the note track as practice of its 20 s section "Verse" at 100, 75 and
// 50 %. From the disk file: how long the section lasts (the rate fitted through every click,
// and the clicks' span), and the tone's pitch. From the song clock: for every note, the clock
// at the moment its click is handed to the device, less the moment the note is on time, which
// is what a strum on the click is judged at (in seconds of the song, as the windows are). The
// file is also held against the music handed to the device, sample for sample.
//
// Usage: bench_practice_disk_audio                       (SDL_VIDEODRIVER=offscreen)
//        bench_practice_disk_audio --folder DIR          writes the song folder, for a game run
//        bench_practice_disk_audio --measure FILE SPEED  measures the disk file of a game run
//                                                        (16-bit stereo at 44.1 kHz)
#include "bench/BenchNoteTrack.h"
#include "bench/BenchWindow.h"
#include "bench/OffsetFigures.h"
#include "game/SongFolderPlay.h"
#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/SoundManager.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "rhythm/NoteTrack.h"
#include "rhythm/NoteTrackInternal.h"
#include "scene/SceneRegistry.h"
#include "songs/SongFolder.h"
#include "songs/SongWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr double kToneHz = 440.0;
constexpr double kSongSeconds = 60.0;
constexpr double kFirstNote = 0.25, kNoteSpacing = 0.5; // a note every half second, off the section lines
constexpr double kSectionFrom = 20.0, kSectionTo = 40.0;
constexpr uint32_t kResolution = 192;                    // ticks a beat, at 120 beats a minute
constexpr float kClickLevel = 0.1f;                      // of full scale: a click's onset

double NoteSeconds(int i) { return kFirstNote + kNoteSpacing * i; }
int NoteCount() { return static_cast<int>((kSongSeconds - 1.0 - kFirstNote) / kNoteSpacing) + 1; }

void PutLittleEndian(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 16-bit stereo: the tone on the left, a 3 ms burst of 2 kHz on the right at every note.
std::string ToneAndClicksWav()
{
    const size_t frames = static_cast<size_t>(kSongSeconds * kRate);
    std::vector<int16_t> right(frames, 0);
    for (int n = 0; n < NoteCount(); ++n) {
        const size_t first = static_cast<size_t>(std::lround(NoteSeconds(n) * kRate));
        for (size_t i = 0; i < static_cast<size_t>(0.003 * kRate) && first + i < frames; ++i)
            right[first + i] = static_cast<int16_t>(std::lround(16000.0 * std::sin(2.0 * M_PI * 2000.0 * (i + 0.5) / kRate)));
    }
    std::string wav = "RIFF";
    PutLittleEndian(wav, static_cast<uint32_t>(36 + frames * 4), 4);
    wav += "WAVEfmt ";
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2); // PCM
    PutLittleEndian(wav, 2, 2);
    PutLittleEndian(wav, kRate, 4);
    PutLittleEndian(wav, kRate * 4, 4);
    PutLittleEndian(wav, 4, 2);
    PutLittleEndian(wav, 16, 2);
    wav += "data";
    PutLittleEndian(wav, static_cast<uint32_t>(frames * 4), 4);
    for (size_t i = 0; i < frames; ++i) {
        const auto left = static_cast<int16_t>(std::lround(8000.0 * std::sin(2.0 * M_PI * kToneHz * i / kRate)));
        PutLittleEndian(wav, static_cast<uint16_t>(left), 2);
        PutLittleEndian(wav, static_cast<uint16_t>(right[i]), 2);
    }
    return wav;
}

// notes.chart: 120 beats a minute, sections Intro, Verse (20 s) and Chorus (40 s), and the
// notes on every difficulty, the lanes in turn.
std::string ChartOfTheSong()
{
    songtest::Song song;
    song.resolution = kResolution;
    song.name = "Practice Tone";
    const auto tick = [](double seconds) { return static_cast<uint32_t>(std::lround(seconds * 2.0 * kResolution)); };
    song.events = {{0, "[section Intro]"}, {tick(kSectionFrom), "[section Verse]"}, {tick(kSectionTo), "[section Chorus]"}};
    for (songtest::DifficultyTrack& track : song.guitar)
        for (int n = 0; n < NoteCount(); ++n)
            track.gems.push_back({tick(NoteSeconds(n)), n % 5});
    return songtest::ChartText(song);
}

bool WriteSongFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    return songtest::WriteFile((folder / "song.ini").string(),
                               "[song]\nname = Practice Tone\nartist = Bench\nbardwyn_level = tavern\n") &&
           songtest::WriteFile((folder / "notes.chart").string(), ChartOfTheSong()) &&
           songtest::WriteFile((folder / "song.wav").string(), ToneAndClicksWav());
}

// 16-bit stereo frames of a disk file, from byte offset from to its end.
std::vector<int16_t> ReadDiskFile(const std::string& path, uintmax_t from = 0)
{
    std::ifstream in(path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 4 * 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// The frames at which the right channel's clicks begin (the first loud sample after a quiet
// stretch; a click the stretch repeats within it counts once).
std::vector<size_t> ClickOnsets(const std::vector<int16_t>& samples)
{
    std::vector<size_t> onsets;
    const auto quiet = static_cast<size_t>(0.2 * kRate);
    size_t lastLoud = 0;
    bool any = false;
    for (size_t f = 0; f * 2 + 1 < samples.size(); ++f) {
        if (std::abs(samples[f * 2 + 1]) < kClickLevel * 32767)
            continue;
        if (!any || f - lastLoud > quiet)
            onsets.push_back(f);
        lastLoud = f;
        any = true;
    }
    return onsets;
}

// A click heard, numbered by its note from the first one of the run.
struct HeardClick {
    int note = 0;
    size_t frame = 0;
};

// The longest run of onsets spaced as the notes are at speed (each within 20 ms of a whole
// number of spacings after the one before, up to three notes unheard under another sound);
// onsets between them (the game's own sounds) are passed over.
std::vector<HeardClick> RegularRun(const std::vector<size_t>& onsets, double speed)
{
    const double spacing = kNoteSpacing / speed * kRate;
    const double tolerance = 0.02 * kRate;
    std::vector<HeardClick> best;
    for (size_t start = 0; start < onsets.size(); ++start) {
        std::vector<HeardClick> run = {{0, onsets[start]}};
        for (size_t i = start + 1; i < onsets.size(); ++i) {
            const double steps = static_cast<double>(onsets[i] - run.back().frame) / spacing;
            const double whole = std::round(steps);
            if (whole > 4)
                break;
            if (whole >= 1 && std::fabs(steps - whole) * spacing <= tolerance)
                run.push_back({run.back().note + static_cast<int>(whole), onsets[i]});
        }
        if (run.back().note > (best.empty() ? -1 : best.back().note))
            best = run;
    }
    return best;
}

// The tone's frequency from the left channel: in every tenth of a second, the mean period
// between its first and last rising zero crossing (found between samples); the median of
// those, so the game's own sounds in a few of them do not count.
double ToneHz(const std::vector<int16_t>& samples, size_t from, size_t to)
{
    const size_t window = kRate / 10;
    std::vector<double> hz;
    for (size_t start = from; start + window <= to && (start + window) * 2 <= samples.size(); start += window) {
        double first = -1.0, last = -1.0;
        int periods = -1;
        for (size_t f = start + 1; f < start + window; ++f) {
            const double a = samples[(f - 1) * 2], b = samples[f * 2];
            if (a < 0 && b >= 0) {
                last = static_cast<double>(f - 1) + a / (a - b);
                if (first < 0)
                    first = last;
                ++periods;
            }
        }
        if (periods > 0)
            hz.push_back(periods * kRate / (last - first));
    }
    if (hz.empty())
        return 0.0;
    std::nth_element(hz.begin(), hz.begin() + static_cast<long>(hz.size() / 2), hz.end());
    return hz[hz.size() / 2];
}

struct FileFigures {
    size_t clicks = 0;
    double spanSeconds = 0.0;     // first to last click of the section heard
    double spanSongSeconds = 0.0; // and in the song
    double sectionSeconds = 0.0;  // the 20 s section at the rate fitted through the clicks
    double toneHz = 0.0;
};

// The section's clicks in a disk file at speed: the run of clicks spaced as the notes are,
// the first one the section's first note.
bool MeasureFile(const std::vector<int16_t>& samples, double speed, FileFigures& figures)
{
    const std::vector<HeardClick> run = RegularRun(ClickOnsets(samples), speed);
    const int sectionNotes = static_cast<int>((kSectionTo - kSectionFrom) / kNoteSpacing);
    std::vector<HeardClick> section;
    for (const HeardClick& click : run)
        if (click.note < sectionNotes)
            section.push_back(click);
    if (run.empty() || run.back().note + 1 < sectionNotes || section.size() < 2)
        return false;
    // Least squares: heard seconds against song seconds over the section's notes.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (const HeardClick& click : section) {
        const double x = kNoteSpacing * click.note;
        const double y = static_cast<double>(click.frame) / kRate;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
    }
    const double n = static_cast<double>(section.size());
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    figures.clicks = section.size();
    figures.spanSeconds = static_cast<double>(section.back().frame - section.front().frame) / kRate;
    figures.spanSongSeconds = kNoteSpacing * (section.back().note - section.front().note);
    figures.sectionSeconds = slope * (kSectionTo - kSectionFrom);
    figures.toneHz = ToneHz(samples, section.front().frame, section.back().frame);
    return true;
}

void PrintFileFigures(const FileFigures& f, double speed)
{
    std::printf("    from the disk file: %zu clicks; the section's first to last (%.2f s of song) %.4f s apart "
                "(%.4f expected);\n"
                "      the 20 s section at the rate fitted through its clicks lasts %.4f s (%.4f expected, off by %.2f ms);\n"
                "      tone %.2f Hz (%.0f written, off by %.3f %%)\n",
                f.clicks, f.spanSongSeconds, f.spanSeconds, f.spanSongSeconds / speed, f.sectionSeconds,
                (kSectionTo - kSectionFrom) / speed, 1000.0 * (f.sectionSeconds - (kSectionTo - kSectionFrom) / speed),
                f.toneHz, kToneHz, 100.0 * (f.toneHz / kToneHz - 1.0));
}

double Seconds(int64_t counter) { return static_cast<double>(counter) / platform::PerformanceFrequency(); }

int16_t DeviceSample(float v) { return static_cast<int16_t>(std::clamp(v * 32767.0f, -32768.0f, 32767.0f)); }

// How many of the captured music's samples the disk file does not hold as they were handed
// over (the file's part found by the captured music's first loud frame); -1 when not found.
long long FileMismatches(const std::vector<int16_t>& file, const platform::AudioCapture& capture)
{
    const std::vector<float>& heard = capture.samples;
    size_t loud = 0;
    while (loud < heard.size() && std::fabs(heard[loud]) < 0.05f)
        ++loud;
    loud -= loud % 2;
    constexpr size_t kProbe = 64;
    if (loud + kProbe > heard.size())
        return -1;
    for (size_t at = 0; at + kProbe <= file.size(); at += 2) {
        bool same = true;
        for (size_t i = 0; i < kProbe && same; ++i)
            same = file[at + i] == DeviceSample(heard[loud + i]);
        if (!same || at < loud)
            continue;
        const size_t offset = at - loud;
        long long mismatches = 0;
        for (size_t i = 0; i < heard.size() && offset + i < file.size(); ++i)
            mismatches += file[offset + i] != DeviceSample(heard[i]);
        return mismatches;
    }
    return -1;
}

struct ClockFigures {
    bench::OffsetFigures offsets; // ms of the song
    size_t notes = 0;
};

// For every click handed to the device: the song clock then, less its note's on-time moment.
ClockFigures JudgedOffsets(const platform::AudioCapture& capture, const std::vector<bench::ClockReading>& frames)
{
    std::vector<double> offsets;
    const int firstNote = static_cast<int>((kSectionFrom - kFirstNote) / kNoteSpacing) + 1;
    int note = firstNote;
    double lastClick = -1.0;
    for (size_t b = 0; b < capture.buffers.size(); ++b) {
        const size_t first = capture.buffers[b].firstFrame;
        const size_t end = b + 1 < capture.buffers.size() ? capture.buffers[b + 1].firstFrame : capture.samples.size() / 2;
        for (size_t f = first; f < end; ++f) {
            if (std::fabs(capture.samples[f * 2 + 1]) < kClickLevel)
                continue;
            const double handed = Seconds(capture.buffers[b].counter) + static_cast<double>(f - first) / platform::AudioSampleRate();
            const bool newClick = handed - lastClick > 0.2;
            lastClick = handed;
            if (!newClick)
                continue;
            const double noteSeconds = NoteSeconds(note++);
            if (noteSeconds >= kSectionTo)
                break;
            const auto after = std::lower_bound(frames.begin(), frames.end(), handed,
                                                [](const bench::ClockReading& r, double at) { return r.at < at; });
            if (after == frames.begin() || after == frames.end())
                continue;
            const auto before = after - 1;
            const double clock = before->clock + (handed - before->at) / (after->at - before->at) * (after->clock - before->clock);
            const float noteTime = static_cast<float>(noteSeconds) + 5.0f;
            offsets.push_back(1000.0 * (clock - CNoteTrack::NoteOnTime(CNote{noteTime})));
        }
    }
    ClockFigures figures;
    figures.notes = offsets.size();
    figures.offsets = bench::SummariseOffsets(offsets);
    return figures;
}

// The section practised at speed, in real time at 60 frames a second; its music goes to the
// disk file and is captured as handed to the device.
void PlaySection(CNoteTrack& track, const SongFolderPlay& folder, double speed, const std::string& diskFile)
{
    const uintmax_t fileFrom = fs::exists(diskFile) ? fs::file_size(diskFile) : 0;
    platform::AudioCapture capture;
    platform::CaptureMusicOutput(&capture);
    track.ClearSong();
    track.SetPractice(static_cast<float>(kSectionFrom * 1000.0), static_cast<float>(kSectionTo * 1000.0), speed);
    track.LoadImportedSong(folder.notes, folder.music);
    // The section's last click is heard too, after its last note.
    const std::vector<bench::ClockReading> frames = bench::PlayInRealTime(track, 60.0, 1.0);
    platform::CaptureMusicOutput(nullptr);
    CSoundManager::Instance().ReleaseStream();
    platform::SleepUntil(platform::PerformanceCounter() + platform::PerformanceFrequency() / 5); // the file catches up

    std::printf("  %3.0f %%:\n", speed * 100.0);
    FileFigures file;
    if (MeasureFile(ReadDiskFile(diskFile, fileFrom), speed, file))
        PrintFileFigures(file, speed);
    else
        std::printf("    the section's clicks were not found in the disk file\n");
    std::printf("    the disk file against the music handed to the device: %lld samples differ\n",
                FileMismatches(ReadDiskFile(diskFile, fileFrom), capture));
    const ClockFigures clock = JudgedOffsets(capture, frames);
    std::printf("    a strum on a click is judged at: median %+.2f ms, worst %.2f ms of the song from its note (%zu notes)\n",
                clock.offsets.median, clock.offsets.worst, clock.notes);
}

int RunOnTheDiskDriver()
{
    const std::string raw = "/tmp/bardwyn-bench-practice-" + std::to_string(::getpid()) + ".raw";
    const fs::path folderPath = fs::temp_directory_path() / ("bardwyn-bench-practice-" + std::to_string(::getpid()));
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    platform::SetMessageBoxHook([](const std::string&, const std::string&) {});
    if (!bench::OpenBenchWindow("Bardwyn") || !WriteSongFolder(folderPath))
        return 1;
    CQRT_DirectInput::Instance().Initialize(false);
    CGuitar::Instance().Initialize();
    CSoundManager& sound = CSoundManager::Instance(); // opens the device
    if (platform::AudioDriverName() != "disk") {
        std::fprintf(stderr, "the disk audio driver did not open\n");
        return 1;
    }
    sound.SetEffectsVolume(0.0f); // the misses' sounds: the file holds the music alone
    std::string message;
    const std::optional<SongFolderPlay> folder = PrepareSongFolder(folderPath.string(), songs::Difficulty::Medium, message);
    if (!folder) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    LaneFlags lanes;
    const float pauseFade = 0.0f;
    auto track = bench::MakeBenchNoteTrack(lanes, pauseFade);
    std::printf("practice of a 20 s section on the disk audio driver (%d Hz, %d-frame buffers), in real time:\n",
                platform::AudioSampleRate(), platform::MixerBufferSamples());
    for (const double speed : {1.0, 0.75, 0.5})
        PlaySection(*track, *folder, speed, raw);
    track->ClearSong();
    track->ReleaseTextures();
    CSceneRegistry::Instance().ClearScene();
    sound.Release();
    platform::CloseWindow();
    std::remove(raw.c_str());
    fs::remove_all(folderPath);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--folder")
        return WriteSongFolder(args[1]) ? 0 : 1;
    if (args.size() == 3 && args[0] == "--measure") {
        const double speed = std::atof(args[2].c_str());
        FileFigures figures;
        if (!(speed >= 0.5 && speed <= 1.0) || !MeasureFile(ReadDiskFile(args[1]), speed, figures)) {
            std::fprintf(stderr, "no practised section at speed %s in %s\n", args[2].c_str(), args[1].c_str());
            return 1;
        }
        std::printf("practice at %.0f %% in %s:\n", speed * 100.0, args[1].c_str());
        PrintFileFigures(figures, speed);
        return 0;
    }
    if (!args.empty()) {
        std::fprintf(stderr, "usage: bench_practice_disk_audio [--folder DIR | --measure FILE SPEED]\n");
        return 2;
    }
    return RunOnTheDiskDriver();
}
