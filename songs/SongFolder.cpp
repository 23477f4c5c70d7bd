/*
 * Loads a song from a folder: settings, chart, play rules, summary and audio stems. LoadSongFolder
 * runs the steps in a fixed order and stops at the first that fails, with the file or folder
 * concerned and a reason in the result. The chart comes before the rules and the summary, which
 * read it, and the summary before the test for notes, which uses its counts. Files are looked up
 * through FilesByLowerName, so letter case does not matter.
 */
#include "songs/SongFolder.h"

#include "platform/FileSystem.h"
#include "songs/ChartTextReader.h"
#include "songs/MidiChartReader.h"
#include "songs/TextDecoding.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

namespace songs {

namespace {

// Stems are returned in this order, whatever the order in the folder.
constexpr const char* kStemNames[] = {"song",    "guitar",  "rhythm",  "bass",     "keys",     "drums",
                                      "drums_1", "drums_2", "drums_3", "drums_4",  "vocals",   "vocals_1",
                                      "vocals_2", "crowd"};
// In order of preference: with song.ogg and song.mp3 in the folder, only song.ogg is taken.
constexpr const char* kAudioExtensions[] = {".ogg", ".opus", ".mp3", ".wav"};

// The folder's files by lower-case name (folders on Linux are case-sensitive, the songs were
// often made where they are not).
std::map<std::string, std::string> FilesByLowerName(const std::string& folder)
{
    std::map<std::string, std::string> files;
    std::error_code error;
    // Errors go into the error code instead of being thrown; a folder that cannot be listed gives
    // an empty map. Of names that differ only in case, emplace keeps the first one met.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error))
            files.emplace(AsciiLower(it->path().filename().string()), it->path().string());
    }
    return files;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// Other .chart names: those marked as having forced notes first.
int ChartNameRank(const std::string& lowerName)
{
    for (const char* mark : {"[y].chart", "[f].chart", "(y).chart", "(f).chart"})
        if (EndsWith(lowerName, mark))
            return 0;
    return 1;
}

std::optional<uint32_t> TicksOf(const SongIni& ini, std::string_view key)
{
    // A missing, negative or too large value counts as not set, so the defaults of the note rules
    // apply.
    const auto value = ini.Number(key);
    if (!value || *value < 0 || *value > INT32_MAX)
        return std::nullopt;
    return uint32_t(*value);
}

NoteRuleSettings RulesOf(const SongIni& ini, const ChartSong& chart)
{
    NoteRuleSettings rules;
    rules.hopoFrequencyTicks = TicksOf(ini, "hopo_frequency");
    rules.eighthNoteHopo = ini.Flag("eighthnote_hopo").value_or(false);
    rules.sustainCutoffTicks = TicksOf(ini, "sustain_cutoff_threshold");
    // Milliseconds, under ten minutes either way: 1500 becomes 1.5 seconds. A delay of 0 in the
    // ini still replaces the chart's own offset; only a missing or out-of-range one falls back to
    // it.
    if (const auto delay = ini.Number("delay"); delay && *delay > -600000 && *delay < 600000)
        rules.delaySeconds = double(*delay) * 0.001;
    else
        rules.delaySeconds = chart.audioOffsetSeconds;
    return rules;
}

SongSummary SummaryOf(const SongIni& ini, const ChartSong& chart, std::string_view chartBytes, const std::string& folder)
{
    SongSummary summary;
    const std::string folderName = std::filesystem::path(folder).filename().string();
    summary.name = ini.DisplayText("name", chart.name.empty() ? folderName : StripRichTextTags(chart.name));
    summary.artist = ini.DisplayText("artist", StripRichTextTags(chart.artist));
    summary.album = ini.DisplayText("album", StripRichTextTags(chart.album));
    summary.genre = ini.DisplayText("genre", StripRichTextTags(chart.genre));
    summary.year = ini.DisplayText("year", chart.year);
    // "frets" is an older name of "charter", which holds when both are there.
    summary.charter = ini.DisplayText("charter", ini.DisplayText("frets", StripRichTextTags(chart.charter)));
    summary.lengthSeconds = chart.LengthSeconds();
    // Taken over the raw bytes, so an edit that leaves the notes alone can change it too.
    summary.chartHash = Fnv1a64(chartBytes);
    for (int i = 0; i < kInstrumentCount; ++i)
        for (int d = 0; d < kDifficultyCount; ++d)
            summary.gemCounts[i][d] = chart.tracks[i][d].GemCount();
    return summary;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

std::string SongFolderResult::Message() const { return file.empty() ? error : file + ": " + error; }

uint64_t Fnv1a64(std::string_view bytes)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : bytes) {
        // FNV-1a mixes the byte in before it multiplies. The cast keeps bytes from 0x80 up from
        // being sign-extended, which would give another hash where char is signed.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string FindChartFile(const std::string& folder)
{
    const auto files = FilesByLowerName(folder);
    for (const char* name : {"notes.mid", "notes.chart"})
        if (const auto found = files.find(name); found != files.end())
            return found->second;
    const std::string* best = nullptr;
    // Worse than both ranks, so the first .chart found is taken. Only a strictly better rank
    // replaces it: a.chart (1) gives way to b[y].chart (0), while equal ranks leave the
    // alphabetically first, as the map is sorted.
    int bestRank = 2;
    for (const auto& [lower, path] : files) {
        if (EndsWith(lower, ".chart") && ChartNameRank(lower) < bestRank) {
            bestRank = ChartNameRank(lower);
            best = &path;
        }
    }
    return best ? *best : std::string();
}

std::vector<SongStem> FindStems(const std::string& folder)
{
    const auto files = FilesByLowerName(folder);
    std::vector<SongStem> stems;
    for (const char* name : kStemNames) {
        for (const char* extension : kAudioExtensions) {
            if (const auto found = files.find(std::string(name) + extension); found != files.end()) {
                stems.push_back({name, found->second});
                break;
            }
        }
    }
    auto has = [&](std::string_view prefix) {
        return std::any_of(stems.begin(), stems.end(), [&](const SongStem& s) { return s.name.rfind(prefix, 0) == 0; });
    };
    // Worked out before erasing, since erase_if moves the elements that has() looks through.
    const bool numberedDrums = has("drums_");
    const bool numberedVocals = has("vocals_");
    // With drums.ogg and drums_1.ogg only drums_1 stays; otherwise the full stem would be listed
    // beside its parts.
    std::erase_if(stems, [&](const SongStem& s) {
        return (s.name == "drums" && numberedDrums) || (s.name == "vocals" && numberedVocals);
    });
    return stems;
}

SongFolderResult LoadSongFolder(const std::string& folder)
{
    SongFolderResult result;
    SongFolder& song = result.song;
    song.folder = folder;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        result.file = folder;
        result.error = "not a folder";
        return result;
    }

    const auto files = FilesByLowerName(folder);
    // The ini is optional: without it the song keeps a default SongIni. One that is there but
    // cannot be read fails the load.
    if (const auto ini = files.find("song.ini"); ini != files.end()) {
        std::vector<unsigned char> bytes;
        if (!platform::ReadWholeFile(ini->second, bytes, kMaxSongIniBytes)) {
            result.file = FileName(ini->second);
            result.error = "cannot be read, or is larger than 1 MB";
            return result;
        }
        song.ini = SongIni::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    song.chartPath = FindChartFile(folder);
    if (song.chartPath.empty()) {
        result.file = folder;
        result.error = "no notes.mid or notes.chart in the folder";
        return result;
    }
    // The real name may be in capitals, as in NOTES.MID.
    const bool midi = EndsWith(AsciiLower(song.chartPath), ".mid");
    std::vector<unsigned char> bytes;
    // Set before reading so that the failures below name the chart; it is cleared again on
    // success.
    result.file = FileName(song.chartPath);
    if (!platform::ReadWholeFile(song.chartPath, bytes, midi ? kMaxMidiBytes : kMaxChartBytes)) {
        result.error = midi ? "cannot be read, or is larger than 8 MB" : "cannot be read, or is larger than 16 MB";
        return result;
    }
    const std::string_view chartBytes(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    ChartReadResult chart = midi ? ReadMidiChart(chartBytes) : ReadChartText(chartBytes);
    if (!chart.ok) {
        result.error = chart.error;
        return result;
    }
    song.chart = std::move(chart.song);
    song.rules = RulesOf(song.ini, song.chart);
    song.summary = SummaryOf(song.ini, song.chart, chartBytes, folder);

    // A chart of drums alone can parse without error, so the counts decide.
    bool anyNotes = false;
    for (const auto& instrument : song.summary.gemCounts)
        for (const int count : instrument)
            anyNotes = anyNotes || count > 0;
    if (!anyNotes) {
        result.error = "no five-fret guitar, bass, rhythm or keys notes";
        return result;
    }

    song.stems = FindStems(folder);
    if (song.stems.empty()) {
        result.file = folder;
        result.error = "no audio stem (song, guitar, ... as .ogg, .opus, .mp3 or .wav)";
        return result;
    }
    result.file.clear();
    result.ok = true;
    return result;
}

} // namespace songs
