/*
 * Turns the bytes of a text chart into a ChartSong. The text is decoded, cut into named sections
 * of lines, and each section goes to the reader for its name; unknown sections are passed over. A
 * malformed line is skipped by itself, while an oversized input, no Song section or an unusable
 * Resolution fails the whole read. The lines are views into the decoded text, which therefore has
 * to outlive the sections.
 */
#include "songs/ChartTextReader.h"

#include "songs/TextDecoding.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>

namespace songs {

namespace {

struct TrackName {
    std::string_view name;
    Instrument instrument;
};
constexpr TrackName kInstruments[] = {
    {"Single", Instrument::Guitar},      {"DoubleGuitar", Instrument::GuitarCoop},
    {"DoubleRhythm", Instrument::Rhythm}, {"DoubleBass", Instrument::Bass},
    {"Keyboard", Instrument::Keys},
};
struct DifficultyName {
    std::string_view name;
    Difficulty difficulty;
};
constexpr DifficultyName kDifficulties[] = {
    {"Easy", Difficulty::Easy}, {"Medium", Difficulty::Medium}, {"Hard", Difficulty::Hard}, {"Expert", Difficulty::Expert}};

// Accepts a text only if all of it is the number: "12" parses, while "12a", " 12", an empty text
// or a value too large for T gives nullopt.
template <typename T>
std::optional<T> ParseNumber(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The next space-separated word of rest, which is advanced past it.
std::string_view NextWord(std::string_view& rest)
{
    // Trimming here removes the separator that the previous call left in front. "N 3 240" yields
    // "N", "3", "240", then empty words.
    rest = Trim(rest);
    const size_t space = rest.find_first_of(" \t");
    const std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space);
    return word;
}

// A quoted value without its outermost quotes; texts may hold quotes of their own.
std::string Unquote(std::string_view value)
{
    value = Trim(value);
    // At most one quote goes from each end, and the second emptiness check covers a value that was
    // a single quote.
    if (!value.empty() && value.front() == '"')
        value.remove_prefix(1);
    if (!value.empty() && value.back() == '"')
        value.remove_suffix(1);
    return std::string(value);
}

// The name is a copy, but the lines point into the text given to SplitSections.
struct Section {
    std::string name;
    std::vector<std::string_view> lines;
};

// The sections of the text: a "[Name]" line, then the lines between "{" and "}".
std::vector<Section> SplitSections(std::string_view text)
{
    std::vector<Section> sections;
    bool inBody = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty())
            continue;
        // Headers count only outside a body, so a bracketed line between braces stays content. One
        // character cannot be both brackets, so the line has at least two and the length below
        // cannot wrap.
        if (!inBody && line.front() == '[' && line.back() == ']') {
            sections.push_back({std::string(line.substr(1, line.size() - 2)), {}});
        } else if (line == "{") {
            // A brace before the first header opens nothing, which guarantees that back() below
            // has a section to add to.
            inBody = !sections.empty();
        } else if (line == "}") {
            inBody = false;
        } else if (inBody) {
            sections.back().lines.push_back(line);
        }
    }
    return sections;
}

// One "tick = type values" line; the two views point into that line.
struct TrackEvent {
    uint32_t tick;
    std::string_view type;
    std::string_view values;
};

std::optional<TrackEvent> ParseTrackEvent(std::string_view line)
{
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    // The tick must fill everything left of the equals sign; "192 = N 3 240" gives tick 192, type
    // "N" and values "3 240".
    const auto tick = ParseNumber<uint32_t>(Trim(line.substr(0, equals)));
    if (!tick)
        return std::nullopt;
    std::string_view rest = line.substr(equals + 1);
    const std::string_view type = NextWord(rest);
    return TrackEvent{*tick, type, Trim(rest)};
}

// A decimal of seconds within ten minutes either way; 0 for anything else.
double OffsetSeconds(const std::string& text)
{
    const auto seconds = ParseNumber<double>(text);
    // A NaN fails the comparison as well and so ends as 0.
    return seconds && std::fabs(*seconds) < 600.0 ? *seconds : 0.0;
}

void ReadSongSection(const Section& section, ChartSong& song, std::optional<uint32_t>& resolution)
{
    // Maps each text key to the member it fills, so these keys share one assignment; a repeated
    // key overwrites the earlier value.
    const std::map<std::string_view, std::string*> names = {
        {"Name", &song.name},   {"Artist", &song.artist}, {"Album", &song.album},
        {"Genre", &song.genre}, {"Year", &song.year},     {"Charter", &song.charter},
    };
    for (const std::string_view line : section.lines) {
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = Trim(line.substr(0, equals));
        const std::string_view value = Trim(line.substr(equals + 1));
        if (key == "Resolution")
            resolution = ParseNumber<uint32_t>(value);
        else if (key == "Offset")
            song.audioOffsetSeconds = OffsetSeconds(Unquote(value));
        else if (const auto found = names.find(key); found != names.end())
            *found->second = Unquote(value);
    }
}

void ReadSyncTrack(const Section& section, std::vector<TempoChange>& tempos, ChartSong& song)
{
    for (const std::string_view line : section.lines) {
        const auto event = ParseTrackEvent(line);
        if (!event)
            continue;
        std::string_view values = event->values;
        if (event->type == "B") {
            const auto milliBpm = ParseNumber<uint64_t>(NextWord(values));
            // The file gives thousandths of a beat per minute, stored as seconds per beat: 120000
            // becomes 0.5. Zero is rejected because it would divide by zero.
            if (milliBpm && *milliBpm > 0)
                tempos.push_back({event->tick, 60000.0 / double(*milliBpm)});
        } else if (event->type == "TS") {
            const auto numerator = ParseNumber<uint32_t>(NextWord(values));
            const std::string_view exponentWord = NextWord(values);
            // The denominator is stored as a power of two and defaults to 4 when left out: "TS 6
            // 3" is 6/8, "TS 3" is 3/4. An exponent that is present but unreadable drops the line
            // instead.
            const auto exponent = exponentWord.empty() ? std::optional<uint32_t>(2) : ParseNumber<uint32_t>(exponentWord);
            // The limit on the exponent keeps the shift within 32 bits.
            if (numerator && *numerator > 0 && exponent && *exponent < 31)
                song.signatures.push_back({event->tick, *numerator, 1u << *exponent});
        }
    }
}

void ReadEvents(const Section& section, ChartSong& song)
{
    for (const std::string_view line : section.lines)
        if (const auto event = ParseTrackEvent(line); event && event->type == "E")
            song.events.push_back({event->tick, Unquote(event->values)});
}

ChartTrack ReadTrack(const Section& section)
{
    // Notes and modifiers may come in any order within the section, because the builder applies
    // them only in Finish.
    ChartTrackBuilder builder;
    for (const std::string_view line : section.lines) {
        const auto event = ParseTrackEvent(line);
        if (!event || event->type != "N")
            continue;
        std::string_view values = event->values;
        const auto type = ParseNumber<uint32_t>(NextWord(values));
        const std::string_view lengthWord = NextWord(values);
        // A missing length means no sustain, but an unreadable one discards the line.
        const auto length = lengthWord.empty() ? std::optional<uint32_t>(0) : ParseNumber<uint32_t>(lengthWord);
        if (!type || !length)
            continue;
        // Types 0 to 4 are the frets, numbered like the lanes. 7 is the open note, while 5 and 6
        // add no gem but modify the chord at their tick; their length is ignored, and other types
        // are passed over.
        if (*type < 5)
            builder.AddGem(event->tick, int(*type), *length);
        else if (*type == 7)
            builder.AddGem(event->tick, kOpenLane, *length);
        else if (*type == 5)
            builder.SetForcing(event->tick, Forcing::Flip);
        else if (*type == 6)
            builder.SetTap(event->tick);
    }
    return builder.Finish();
}

// The instrument and difficulty a section name stands for, if it is a five-fret track.
bool TrackOfSection(std::string_view name, Instrument& instrument, Difficulty& difficulty)
{
    for (const DifficultyName& d : kDifficulties) {
        // "ExpertSingle" matches "Expert", and the remaining "Single" must then equal an
        // instrument name in full, so a section with extra characters is no track.
        if (name.substr(0, d.name.size()) != d.name)
            continue;
        for (const TrackName& t : kInstruments) {
            if (name.substr(d.name.size()) == t.name) {
                // The outputs are written only on success; the caller's variables stay
                // uninitialised otherwise.
                instrument = t.instrument;
                difficulty = d.difficulty;
                return true;
            }
        }
    }
    return false;
}

} // namespace

ChartReadResult ReadChartText(std::string_view bytes)
{
    ChartReadResult result;
    // Checked before decoding, so an oversized input costs no further memory.
    if (bytes.size() > kMaxChartBytes) {
        result.error = "the chart is larger than 16 MB";
        return result;
    }
    const std::string text = DecodeText(bytes);
    const std::vector<Section> sections = SplitSections(text);
    if (sections.empty()) {
        result.error = "no [Song] section: not a .chart file";
        return result;
    }

    ChartSong& song = result.song;
    song.format = ChartFormat::Chart;
    // Resolution and tempo changes are collected first, since SyncTrack may stand before Song in
    // the file and the tempo map needs both.
    std::optional<uint32_t> resolution;
    std::vector<TempoChange> tempos;
    bool haveSong = false;
    for (const Section& section : sections) {
        Instrument instrument;
        Difficulty difficulty;
        if (section.name == "Song") {
            haveSong = true;
            ReadSongSection(section, song, resolution);
        } else if (section.name == "SyncTrack") {
            ReadSyncTrack(section, tempos, song);
        } else if (section.name == "Events") {
            ReadEvents(section, song);
        } else if (TrackOfSection(section.name, instrument, difficulty)) {
            // A second section of the same name replaces the track read before, whereas repeated
            // SyncTrack and Events sections add to their lists.
            song.Track(instrument, difficulty) = ReadTrack(section);
        }
    }
    if (!haveSong) {
        result.error = "no [Song] section: not a .chart file";
        return result;
    }
    // Covers a missing line, an unreadable number and zero alike.
    if (!resolution || *resolution == 0) {
        result.error = "[Song] has no valid Resolution";
        return result;
    }
    song.resolution = *resolution;
    song.tempo = TempoMap(*resolution, std::move(tempos));
    // Gives the song a signature from its start: when the first one listed is not at tick 0, a 4/4
    // at tick 0 goes in front.
    if (song.signatures.empty() || song.signatures.front().tick != 0)
        song.signatures.insert(song.signatures.begin(), TimeSignature{});
    // Set last, so every early return above leaves ok false with an error text.
    result.ok = true;
    return result;
}

} // namespace songs
