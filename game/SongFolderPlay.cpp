/*
 * Turns a song folder into a SongFolderPlay that the level load can use. PrepareSongFolder loads
 * the folder, takes the first instrument with notes at the difficulty and applies the note rules;
 * the notes that result give the play its gems and its length, and the stems, sections and level
 * name follow. A failure gives nothing back and leaves the reason in message. The life scaling
 * stands apart: BattleLifeScale compares two lengths, and ScaleBattleLives applies a scale to the
 * player stats.
 */
#include "game/SongFolderPlay.h"

#include "rhythm/PlayerStats.h"
#include "songs/TextDecoding.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <filesystem>

namespace {

// LevelOfSongFolder picks from these by hash modulo 3, so a new order moves folders to other
// levels, and a new entry needs the modulo changed too.
constexpr const char* kLevels[] = {"Tavern", "Forest", "Volcano"};
// Indexed by songs::Difficulty, so the order must follow that enum.
constexpr const char* kDifficultyNames[] = {"easy", "medium", "hard", "expert"};
// The stem of each instrument's part, in the order of songs::Instrument.
constexpr const char* kInstrumentStems[] = {"guitar", "guitar", "rhythm", "bass", "keys"};

constexpr double kMinLifeScale = 0.2;
constexpr double kMaxLifeScale = 8.0;

// Rounds to the nearest whole life but never to 0: a life of 2 at scale 0.2 is 0.4, which rounds
// to 0 and is raised to 1.
int32_t Scaled(int32_t life, double scale) { return std::max<int32_t>(1, int32_t(std::lround(life * scale))); }

} // namespace

std::optional<songs::Difficulty> DifficultyNamed(const std::string& name)
{
    for (int d = 0; d < songs::kDifficultyCount; ++d)
        if (songs::AsciiLower(name) == kDifficultyNames[d])
            return songs::Difficulty(d);
    return std::nullopt;
}

MusicStems MusicOfSongFolder(const std::vector<songs::SongStem>& stems, songs::Instrument instrument)
{
    MusicStems music;
    for (const songs::SongStem& stem : stems) {
        music.paths.push_back(stem.path);
        // If several stems bear the instrument's name, the last one is dimmed.
        if (stem.name == kInstrumentStems[int(instrument)])
            music.dimmedOnMiss = stem.path;
    }
    return music;
}

std::string LevelOfSongFolder(const songs::SongFolder& folder)
{
    const std::string chosen = songs::AsciiLower(folder.ini.Text("bardwyn_level"));
    for (const char* level : kLevels)
        if (chosen == songs::AsciiLower(level))
            return level;
    // A path that ends in a separator has an empty file name, so the parent's is used:
    // "songs/Abc/" and "songs/Abc" both hash "Abc" and get the same level.
    const std::string name = std::filesystem::path(folder.folder).lexically_normal().filename().string();
    const std::string key = name.empty() ? std::filesystem::path(folder.folder).lexically_normal().parent_path().filename().string() : name;
    return kLevels[songs::Fnv1a64(key) % 3];
}

double BattleLifeScale(double songSeconds, double levelSongSeconds)
{
    // Written as negated comparisons so that a NaN length also ends up here.
    if (!(songSeconds > 0.0) || !(levelSongSeconds > 0.0))
        return 1.0;
    // 100 s over 200 s gives 0.5, while 20 s over 200 s would give 0.1 and is held at 0.2.
    return std::clamp(songSeconds / levelSongSeconds, kMinLifeScale, kMaxLifeScale);
}

double OwnChartSeconds(const std::vector<ChartNote>& notes)
{
    double last = 0.0;
    // Every note is looked at, since an early long sustain can end after the last note starts. A
    // note at 60000 ms with a length of 150 ends at 61.5 s; a negative length counts as 0.
    for (const ChartNote& note : notes)
        last = std::max(last, double(note.timeMs) * 0.001 + std::max(0.0, double(note.lengthCs) * 0.01));
    return last;
}

void ScaleBattleLives(CPlayerStats& stats, double scale)
{
    // Each maximum is set to the scaled current life, not scaled from the old maximum, so this
    // belongs before any life is lost. A second call would scale the lives again.
    stats.partyLife = Scaled(stats.partyLife, scale);
    stats.SetPartyMaxLife(stats.partyLife);
    stats.SetEnemyLife(Scaled(stats.enemyLife, scale));
    stats.SetEnemyMaxLife(stats.enemyLife);
}

std::vector<ImportedNote> ImportedNotes(const std::vector<songs::PlayNote>& notes)
{
    std::vector<ImportedNote> out;
    out.reserve(notes.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        const songs::PlayNote& note = notes[i];
        const bool open = note.lane == songs::kOpenLane;
        // A chord's gems lie together, in lane order: fret gems of the open note's tick come
        // right before it.
        if (open && i > 0 && notes[i - 1].tick == note.tick)
            continue;
        ImportedNote imported;
        // Seconds become the track's units: 1.5 s is 1500 ms, and a sustain of 0.5 s is 50.
        imported.timeMs = static_cast<float>(note.seconds * 1000.0);
        // An open note has no fret, so it is stored on lane 0 and told apart by its open flag.
        imported.lane = open ? 0 : note.lane;
        imported.lengthCs = static_cast<float>(note.sustainSeconds * 100.0);
        imported.hammerOn = note.hammerOn;
        imported.open = open;
        out.push_back(imported);
    }
    return out;
}

std::vector<SongSection> FolderSections(const songs::ChartSong& chart, double endSeconds)
{
    const auto ms = [&](uint32_t tick) { return static_cast<float>(chart.tempo.Seconds(tick) * 1000.0); };
    std::vector<SongSection> sections;
    for (const songs::TextEvent& event : chart.Sections()) {
        std::string name = event.text;
        std::replace(name.begin(), name.end(), '_', ' ');
        sections.push_back({ms(event.tick), name});
    }
    if (!sections.empty())
        return sections;
    // Bars from the time signatures: each holds its numerator of beats of 4 / denominator.
    constexpr int kBarsPerSection = 8;
    // At least 1, and 64 bits wide, so that a resolution of 0 or a large numerator does not spoil
    // the bar length below.
    const uint64_t resolution = std::max<uint32_t>(1, chart.resolution);
    std::vector<songs::TimeSignature> signatures = chart.signatures;
    // Stable, so of two signatures on one tick the later in the chart is applied last and wins.
    std::stable_sort(signatures.begin(), signatures.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
    size_t next = 0;
    // Four quarter beats to the bar until a signature says otherwise.
    uint64_t barTicks = resolution * 4;
    uint64_t tick = 0;
    constexpr int kMostBars = 4096; // a damaged signature cannot make the loop endless
    for (int bar = 0; bar < kMostBars && tick <= UINT32_MAX && ms(static_cast<uint32_t>(tick)) < endSeconds * 1000.0; ++bar) {
        // Signatures are looked at only where a bar starts, so one placed inside a bar takes
        // effect from the next bar.
        while (next < signatures.size() && signatures[next].tick <= tick) {
            const songs::TimeSignature& signature = signatures[next++];
            const uint64_t denominator = std::max<uint32_t>(1, signature.denominator);
            // Multiplied before dividing to keep whole ticks: at resolution 192, 6/8 gives 192 * 4
            // * 6 / 8 = 576. The lower bound of 1 keeps tick moving forward.
            barTicks = std::max<uint64_t>(1, resolution * 4 * std::max<uint32_t>(1, signature.numerator) / denominator);
        }
        if (bar % kBarsPerSection == 0)
            sections.push_back({ms(static_cast<uint32_t>(tick)),
                                "Bars " + std::to_string(bar + 1) + "-" + std::to_string(bar + kBarsPerSection)});
        tick += barTicks;
    }
    // With endSeconds at 0 the loop adds nothing, yet the caller still gets one section.
    if (sections.empty())
        sections.push_back({0.0f, "Bars 1-8"});
    return sections;
}

std::optional<SongFolderPlay> PrepareSongFolder(const std::string& folder, songs::Difficulty difficulty,
                                                std::string& message)
{
    songs::SongFolderResult loaded = songs::LoadSongFolder(folder);
    if (!loaded.ok) {
        message = loaded.Message();
        return std::nullopt;
    }
    SongFolderPlay play;
    play.folder = std::move(loaded.song);
    play.difficulty = difficulty;
    // Refers into play.folder, so it is taken only after the loaded song has been moved there.
    const songs::ChartSong& chart = play.folder.chart;
    bool found = false;
    for (int i = 0; i < songs::kInstrumentCount && !found; ++i) {
        if (!chart.Track(songs::Instrument(i), difficulty).Empty()) {
            play.instrument = songs::Instrument(i);
            found = true;
        }
    }
    if (!found) {
        message = std::filesystem::path(play.folder.chartPath).filename().string() + ": no notes on " +
                  kDifficultyNames[int(difficulty)];
        return std::nullopt;
    }
    const std::vector<songs::PlayNote> notes =
        songs::ApplyNoteRules(chart, chart.Track(play.instrument, difficulty), play.folder.rules);
    play.notes = ImportedNotes(notes);
    // Measured on the notes before ImportedNotes drops any, sustains included. FolderSections
    // needs this length as its end, so it has to be known first.
    for (const songs::PlayNote& note : notes)
        play.lengthSeconds = std::max(play.lengthSeconds, note.seconds + note.sustainSeconds);
    play.music = MusicOfSongFolder(play.folder.stems, play.instrument);
    play.sections = FolderSections(chart, play.lengthSeconds);
    play.levelName = LevelOfSongFolder(play.folder);
    return play;
}
