/*
 * Writes a run as text, reads it back under strict checks, and names the file it is kept in.
 * FormatReplay and ParseReplay are a pair, so a line or field changed in one must be changed in
 * the other, and the version number gates the lines that version 1 lacks. ParseReplay draws lines
 * from CJournalLines and passes the event and result lines to small parsers; one bad line drops
 * the whole replay. ReadReplayFile adds the file access and says which file failed.
 */
#include "app/Replay.h"

#include "app/JournalLines.h"
#include "input/KeyNames.h"
#include "platform/FileSystem.h"
#include "songs/SongFolder.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

const char* const kGameVersion = "1.0.0";

namespace {

constexpr std::string_view kMagic = "bardwyn-replay";
constexpr double kLongestSong = 24.0 * 3600.0; // song seconds no run reaches
constexpr int kNewestVersion = 2;
// The order is the spell numbering: the writer and the parser both use index plus 1 as the number,
// so reordering the names would change what casts mean.
constexpr const char* kSpellNames[] = {"healing", "damage", "amplify", "defence"}; // spells 1..4

std::optional<double> Number(std::string_view word)
{
    double value = 0.0;
    // from_chars ignores the locale, so a decimal point reads the same on every machine. It takes
    // neither leading spaces nor a plus sign.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word must be used up, so "4.1x" is no number. Infinity and NaN parse without an
    // error and are dropped here, which lets later range checks use plain comparisons.
    if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> Whole(std::string_view word)
{
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // A value too large for int sets the error as well, so an overflowing count is refused instead
    // of wrapped.
    if (error != std::errc{} || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// "name=value" with the name expected; the value.
std::optional<std::string_view> Field(std::string_view word, std::string_view name)
{
    // The length test comes first so that the index of '=' is within the word, and it demands at
    // least one character of value. For "score", "score=5" has 7 characters and passes, while
    // "score=" has 6 and fails.
    if (word.size() <= name.size() + 1 || word.substr(0, name.size()) != name || word[name.size()] != '=')
        return std::nullopt;
    return word.substr(name.size() + 1);
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    // The carriage return is stripped at the end only: it is what remains of a Windows line break
    // after the split at '\n'.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

bool ParseResult(const std::vector<std::string_view>& words, ReplayResult& result)
{
    // The line's own name counts as a word, so five fields make six. Their order is fixed, as each
    // is looked for at its own place.
    if (words.size() != 6)
        return false;
    const auto score = Field(words[1], "score"), hit = Field(words[2], "hit"), missed = Field(words[3], "missed"),
               streak = Field(words[4], "streak"), accuracy = Field(words[5], "accuracy");
    if (!score || !hit || !missed || !streak || !accuracy)
        return false;
    const auto s = Whole(*score), h = Whole(*hit), m = Whole(*missed), k = Whole(*streak);
    const auto a = Number(*accuracy);
    if (!s || !h || !m || !k || !a || *a < 0.0 || *a > 100.0)
        return false;
    // Assigned only after every field has passed, so a failure leaves the caller's result as it
    // was.
    result = {*s, *h, *m, *k, *a};
    return true;
}

// Seconds a run can last: a song time, or how long a pause held.
std::optional<double> RunSeconds(std::string_view word)
{
    const auto seconds = Number(word);
    return seconds && *seconds >= 0.0 && *seconds <= kLongestSong ? seconds : std::nullopt;
}

bool ParseInput(const std::vector<std::string_view>& words, ReplayInput& input)
{
    // The fourth word is optional: "at 4.17 Up" has three and is a tap, "at 4.12 A down" has four.
    if (words.size() != 3 && words.size() != 4)
        return false;
    const auto time = RunSeconds(words[1]);
    const auto key = KeyNamed(words[2]);
    if (!time || !key)
        return false;
    input.songTime = *time;
    input.key = *key;
    if (words.size() == 3)
        input.action = ReplayInput::kTap;
    else if (words[3] == "down")
        input.action = ReplayInput::kDown;
    else if (words[3] == "up")
        input.action = ReplayInput::kUp;
    else
        return false;
    return true;
}

bool ParseSpell(const std::vector<std::string_view>& words, ReplaySpell& cast)
{
    // The word count is tested before words[1] is touched; a wrong count and a bad time both end
    // as no time.
    const auto time = words.size() == 3 ? RunSeconds(words[1]) : std::nullopt;
    if (!time)
        return false;
    for (int spell = 1; spell <= 4; ++spell)
        if (words[2] == kSpellNames[spell - 1]) {
            cast = {*time, spell};
            return true;
        }
    return false;
}

bool ParsePause(const std::vector<std::string_view>& words, ReplayPause& pause)
{
    const auto time = words.size() == 3 ? RunSeconds(words[1]) : std::nullopt;
    const auto seconds = words.size() == 3 ? RunSeconds(words[2]) : std::nullopt;
    if (!time || !seconds)
        return false;
    pause = {*time, *seconds};
    return true;
}

// "2026-12-21 09:12": digits where the date and time have them.
bool IsPlayedDate(std::string_view date, std::string_view time)
{
    // In the shape a 9 stands for any digit and every other character for itself. Equal lengths
    // are required first, so the loop can index both texts with one counter.
    const auto digitsAt = [](std::string_view text, std::string_view shape) {
        if (text.size() != shape.size())
            return false;
        for (size_t i = 0; i < shape.size(); ++i)
            if (shape[i] == '9' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != shape[i])
                return false;
        return true;
    };
    return digitsAt(date, "9999-99-99") && digitsAt(time, "99:99");
}

std::string InputLine(const ReplayInput& input)
{
    // Nine decimals: a nanosecond, finer than any clock the run was judged by.
    char line[96];
    // KeyName's result is copied into a string because %s needs a terminating zero. The temporary
    // lives until the end of the statement, long enough for snprintf.
    std::snprintf(line, sizeof line, "at %.9f %s%s\n", input.songTime, std::string(KeyName(input.key)).c_str(),
                  input.action == ReplayInput::kDown ? " down" : input.action == ReplayInput::kUp ? " up" : "");
    return line;
}

std::string SpellLine(const ReplaySpell& cast)
{
    char line[64];
    // The clamp keeps the index within 0 to 3 whatever number the cast carries, so the table is
    // not read out of bounds.
    std::snprintf(line, sizeof line, "cast %.9f %s\n", cast.songTime, kSpellNames[std::clamp(cast.spell, 1, 4) - 1]);
    return line;
}

std::string PauseLine(const ReplayPause& pause)
{
    char line[64];
    std::snprintf(line, sizeof line, "pause %.9f %.3f\n", pause.songTime, pause.seconds);
    return line;
}

} // namespace

std::string FormatReplay(const Replay& replay)
{
    // The parser demands this line first and the game line second. The other header lines may come
    // in any order, but keeping this one lets equal runs give equal texts.
    std::string text = "bardwyn-replay " + std::to_string(kNewestVersion) + "\n";
    text += "game " + replay.gameVersion + "\n";
    // A folder takes precedence when both are set, and ReplayFileName chooses the same way.
    text += replay.folder.empty() ? "song chart " + replay.chart + "\n" : "song folder " + replay.folder + "\n";
    text += "difficulty " + replay.difficulty + "\n";
    char line[160];
    std::snprintf(line, sizeof line, "offsets %g %g\n", replay.audioOffsetMs, replay.videoOffsetMs);
    text += line;
    // An unknown date leaves the line out, since a "played" line without a date and time would be
    // refused on reading.
    if (!replay.played.empty())
        text += "played " + replay.played + "\n";
    const ReplayResult& r = replay.result;
    std::snprintf(line, sizeof line, "result score=%d hit=%d missed=%d streak=%d accuracy=%.1f\n", r.score, r.hit,
                  r.missed, r.streak, r.accuracy);
    text += line;
    // The three lists merged into one run forward in song time; at one time inputs come first.
    size_t input = 0, spell = 0, pause = 0;
    // A finished list reports infinity, so it loses against any list with events left and is not
    // indexed past its end.
    const auto time = [](const auto& list, size_t at) { return at < list.size() ? list[at].songTime : INFINITY; };
    while (input < replay.inputs.size() || spell < replay.spells.size() || pause < replay.pauses.size()) {
        const double next = std::min({time(replay.inputs, input), time(replay.spells, spell), time(replay.pauses, pause)});
        // With inputs at 4 and 9.5, a cast at 9.5 and a pause at 12.25, the order is: at 4, at
        // 9.5, cast 9.5, pause 12.25. Each list has to be in song time already; the merge does not
        // sort, and ParseReplay refuses a time that runs backwards.
        if (time(replay.inputs, input) == next)
            text += InputLine(replay.inputs[input++]);
        else if (time(replay.spells, spell) == next)
            text += SpellLine(replay.spells[spell++]);
        else
            text += PauseLine(replay.pauses[pause++]);
    }
    text += "end " + std::to_string(replay.inputs.size() + replay.spells.size() + replay.pauses.size()) + "\n";
    return text;
}

bool LooksLikeReplay(std::string_view text)
{
    // Only the first line is split into words, so the test stays cheap on a long text.
    const std::vector<std::string_view> words = JournalWords(text.substr(0, text.find('\n')));
    return !words.empty() && words[0] == kMagic;
}

std::optional<Replay> ParseReplay(std::string_view text, std::string& error)
{
    Replay replay;
    CJournalLines lines(text);
    int version = 0;
    bool ended = false, hasSong = false, hasResult = false;
    double lastTime = 0.0; // of the latest event line
    size_t events = 0;
    const char* const notAReplay = "not a replay of this game (expected \"bardwyn-replay 1\" or 2)";
    // Takes the number from the reader at the moment of failure, so it names the line last read.
    // The nullopt it returns converts to the function's own empty result.
    const auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lines.Number()) + ": " + what;
        return std::nullopt;
    };
    while (lines.Next()) {
        const std::string_view line = lines.Line();
        const std::vector<std::string_view>& words = lines.Words();
        // Blank and comment lines may still follow the end line, because Next passes over them;
        // only a line with words gets here.
        if (ended)
            return fail("text after the end");
        // Version 0 means that the first line is still to come, so no other line is considered
        // before it. An accepted version is 1 or 2, and this branch is then closed.
        if (version == 0) {
            const auto number = words.size() == 2 && words[0] == kMagic ? Whole(words[1]) : std::nullopt;
            if (!number || *number < 1 || *number > kNewestVersion)
                return fail(notAReplay);
            version = *number;
        } else if (replay.gameVersion.empty()) {
            if (words.size() != 2 || words[0] != "game")
                return fail("expected the game's version");
            replay.gameVersion = std::string(words[1]);
        } else if (words[0] == "song" && words.size() >= 3 && (words[1] == "chart" || words[1] == "folder")) {
            if (hasSong)
                return fail("a second song");
            // The rest of the line as it stands: a folder may hold spaces.
            std::string_view rest = Trim(line);
            // Cutting from the whole line keeps what splitting would lose, such as double spaces.
            // In "song folder /music/My  Song" the word "folder" starts at 5 and is 6 long, so the
            // text from 11 on is trimmed and kept.
            rest = Trim(rest.substr(rest.find(words[1]) + words[1].size()));
            (words[1] == "chart" ? replay.chart : replay.folder) = std::string(rest);
            hasSong = true;
        } else if (words[0] == "difficulty" && words.size() == 2) {
            bool known = false;
            for (const char* name : kReplayDifficulties)
                known = known || words[1] == name;
            if (!known)
                return fail("unknown difficulty");
            replay.difficulty = std::string(words[1]);
        } else if (words[0] == "offsets" && words.size() == 3) {
            const auto audio = Number(words[1]), video = Number(words[2]);
            if (!audio || !video || std::fabs(*audio) > 1000.0 || std::fabs(*video) > 1000.0)
                return fail("offsets out of range");
            replay.audioOffsetMs = *audio;
            replay.videoOffsetMs = *video;
        } else if (words[0] == "played" && version >= 2) {
            if (words.size() != 3 || !IsPlayedDate(words[1], words[2]))
                return fail("expected played YYYY-MM-DD HH:MM");
            replay.played = std::string(words[1]) + " " + std::string(words[2]);
        } else if (words[0] == "result") {
            if (!ParseResult(words, replay.result))
                return fail("expected result score=S hit=H missed=M streak=K accuracy=A");
            // All three kinds share one branch so that they also share one clock and one count;
            // separate checks would miss a cast placed before an earlier input.
            hasResult = true;
        } else if (words[0] == "at" || (version >= 2 && (words[0] == "cast" || words[0] == "pause"))) {
            ReplayInput input;
            ReplaySpell cast;
            ReplayPause pause;
            double time = 0.0;
            if (words[0] == "at") {
                if (!ParseInput(words, input))
                    return fail("expected at SECONDS KEY [down|up]");
                time = input.songTime;
            } else if (words[0] == "cast") {
                if (!ParseSpell(words, cast))
                    return fail("expected cast SECONDS healing|damage|amplify|defence");
                time = cast.songTime;
            } else {
                if (!ParsePause(words, pause))
                    return fail("expected pause SECONDS SECONDS-PAUSED");
                time = pause.songTime;
            }
            // Equal times are allowed, since a fret change and a strum may fall on the same
            // moment.
            if (time < lastTime)
                return fail("an event before the one above it");
            lastTime = time;
            ++events;
            if (words[0] == "at")
                replay.inputs.push_back(input);
            else if (words[0] == "cast")
                replay.spells.push_back(cast);
            else
                replay.pauses.push_back(pause);
        } else if (words[0] == "end" && words.size() == 2) {
            const auto count = Whole(words[1]);
            // The negative test comes before the cast, which would turn -1 into a huge size. With
            // three events read, "end 4" is refused, which shows that a line was lost in the
            // middle.
            if (!count || *count < 0 || static_cast<size_t>(*count) != events)
                return fail("the replay holds another number of inputs than its end says");
            ended = true;
        } else {
            return fail("not understood");
        }
    }
    // Next returns false both at the end of the text and at a line too long, so the fault is
    // checked first; otherwise a long line would be reported as a cut-short file. Its message
    // already holds the line number and therefore bypasses fail.
    if (!lines.Fault().empty()) {
        error = lines.Fault();
        return std::nullopt;
    }
    // Reached with version 0 when the text has no words at all, as an empty file does.
    if (version == 0)
        return fail(notAReplay);
    if (!ended)
        return fail("the replay is cut short (no end line)");
    if (!hasSong || !hasResult)
        return fail("the replay names no song or no result");
    return replay;
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error)
{
    std::vector<unsigned char> bytes;
    // The size limit is handed to the reader, and a failed read gives one message whatever its
    // cause.
    if (!platform::ReadWholeFile(path, bytes, kLargestReplayBytes)) {
        error = "cannot read the replay file " + path;
        return std::nullopt;
    }
    // The views used while parsing point into bytes, which lives until the return; the replay
    // holds its own strings, so nothing dangles afterwards.
    std::optional<Replay> replay = ParseReplay(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    if (!replay)
        error = "the replay file " + path + " is damaged: " + error;
    return replay;
}

std::string ReplayFolder()
{
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts. A relative or empty value is ignored as if unset, so the
    // folder does not depend on where the game was started.
    if (data && data[0] == '/')
        return std::string(data) + "/bardwyn/replays";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return std::string(home) + "/.local/share/bardwyn/replays";
    return {};
}

double ReplayAccuracy(double percent)
{
    char text[32];
    // Printing and reading back gives exactly the value that FormatReplay's %.1f writes, so it
    // survives the file unchanged. 97.25 prints as "97.2" and comes back as 97.2.
    std::snprintf(text, sizeof text, "%.1f", percent);
    return std::strtod(text, nullptr);
}

std::string ReplayFileName(const Replay& replay, const char* which)
{
    std::string song = replay.folder.empty() ? replay.chart : replay.folder;
    // Trailing slashes go first, or the last path part would be empty: "/music/Song/" must give
    // "Song".
    while (!song.empty() && song.back() == '/')
        song.pop_back();
    song = song.substr(song.find_last_of('/') == std::string::npos ? 0 : song.find_last_of('/') + 1);
    // Only a chart loses its ending, as a folder may really be called that. The length test leaves
    // a bare ".kzb" from becoming an empty name.
    if (replay.folder.empty() && song.size() > 4 && song.substr(song.size() - 4) == ".kzb")
        song.resize(song.size() - 4);
    std::string name;
    // Each byte is judged by itself, so "My Song!" becomes "My_Song_". The cast matters because
    // isalnum is undefined for negative char values.
    for (const char c : song)
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    if (name.empty())
        name = "song";
    // Song folders of one name are common in a library (packs, artists): the folder's whole
    // path tells them apart, so that one song's runs never take another's files.
    if (!replay.folder.empty()) {
        // The trailing slashes are dropped here as well, so "/music/Song" and "/music/Song/" get
        // the same tag and find the same files.
        const std::string path = replay.folder.substr(0, replay.folder.find_last_not_of('/') + 1);
        char tag[10];
        // The low 32 bits make eight hex digits; with the dash and the terminating zero that fills
        // the ten characters exactly.
        std::snprintf(tag, sizeof tag, "-%08x", static_cast<unsigned>(songs::Fnv1a64(path) & 0xFFFFFFFFu));
        name += tag;
    }
    // A chart "Assets/Songs/Warmup_Easy.kzb" on easy gives "Warmup_Easy-easy-best.replay".
    // KeptReplaysOf looks files up by this name, so changing the pattern would hide the runs
    // already stored.
    return name + "-" + replay.difficulty + "-" + which + ".replay";
}
