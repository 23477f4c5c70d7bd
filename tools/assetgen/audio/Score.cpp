/*
 * Reads a text score in one pass. Comments go first, continued lines are joined, and the first
 * word then picks a setting, a section, the form or a part; parts land in the section opened last.
 * Bars are kept as written, so their length is checked only when ExpandSteps is called for a known
 * step count.
 */
#include "audio/Score.h"

#include <set>
#include <sstream>
#include <stdexcept>

namespace audio {
namespace {

const std::set<std::string> kParts = {"chords", "lead", "bass", "rhythm", "kick", "snare",
                                      "hat", "ohat", "crash", "tom", "shaker"};

std::vector<Bar> SplitBars(std::istringstream& words)
{
    // A bar line must stand alone as a word. "x . | . x |" gives two bars, since the last '|'
    // opens an empty one that is dropped; an empty bar in the middle stays.
    std::vector<Bar> bars(1);
    std::string word;
    while (words >> word) {
        if (word == "|")
            bars.emplace_back();
        else
            bars.back().push_back(word);
    }
    if (bars.back().empty())
        bars.pop_back(); // a trailing '|'
    return bars;
}

} // namespace

std::string StripComment(const std::string& line)
{
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    return line;
}

std::vector<std::string> ExpandSteps(const Bar& bar, int steps)
{
    std::vector<std::string> out;
    for (const std::string& token : bar) {
        const size_t star = token.find('*');
        if (star == std::string::npos) {
            out.push_back(token);
            continue;
        }
        const int count = std::stoi(token.substr(star + 1));
        if (count < 1)
            throw std::runtime_error("bad repeat in " + token);
        out.push_back(token.substr(0, star));
        // The first token stands and the rest hold it, but a rest repeats as rests: "D5*3 .*2"
        // becomes D5 - - . .
        for (int i = 1; i < count; ++i)
            out.push_back(out.back() == "." ? "." : "-");
    }
    if (static_cast<int>(out.size()) != steps) {
        std::string text;
        for (const std::string& token : bar)
            text += token + " ";
        throw std::runtime_error("bar of " + std::to_string(out.size()) + " steps, expected " +
                                 std::to_string(steps) + ": " + text);
    }
    return out;
}

Score ParseScore(const std::string& text, const std::string& source)
{
    Score score;
    // Points into the map, whose elements stay put when more sections are inserted.
    Section* current = nullptr;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    // After a joined line, the number is that of its last physical line.
    auto fail = [&](const std::string& message) {
        throw std::runtime_error(source + ":" + std::to_string(lineNumber) + ": " + message);
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        line = StripComment(line);
        // A part whose line ends with '|' goes on on the next line.
        std::string next;
        // The joined text is tested again, so a part can run over many lines. Skipping '\r' lets
        // files with Windows line ends continue too.
        while (line.find_last_not_of(" \t\r") != std::string::npos &&
               line[line.find_last_not_of(" \t\r")] == '|' && std::getline(lines, next)) {
            ++lineNumber;
            line += " " + StripComment(next);
        }
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword))
            continue;
        ScoreSettings& s = score.settings;
        if (keyword == "tempo") {
            words >> s.tempo;
        } else if (keyword == "meter") {
            words >> s.beatsPerBar >> s.stepsPerBeat;
        } else if (keyword == "swing") {
            words >> s.swing;
        } else if (keyword == "drive") {
            words >> s.drive;
        } else if (keyword == "reverb") {
            words >> s.reverb;
        } else if (keyword == "ending") {
            words >> s.ending;
        } else if (keyword == "seed") {
            words >> s.seed;
        } else if (keyword == "loop") {
            std::string value;
            words >> value;
            s.loop = value == "yes";
        } else if (keyword == "section") {
            std::string name, colon, base;
            words >> name >> colon >> base;
            if (name.empty() || score.sections.count(name))
                fail("section without a new name");
            Section section;
            if (colon == ":") {
                if (!score.sections.count(base))
                    fail("unknown base section " + base);
                // A copy by value: later lines replace whole parts here and leave the base as it
                // was.
                section = score.sections[base];
            }
            current = &(score.sections[name] = section);
        } else if (keyword == "form") {
            std::string name;
            while (words >> name)
                score.form.push_back(name);
        } else if (keyword == "pad") {
            if (!current)
                fail("pad outside a section");
            std::string value;
            words >> value;
            current->pad = value == "on";
        } else if (kParts.count(keyword)) {
            if (!current)
                fail("part outside a section");
            current->parts[keyword] = SplitBars(words);
        } else {
            fail("unknown keyword " + keyword);
        }
        // Running out of words also sets fail, as the form loop does by design, so only a failure
        // before the end counts: "tempo slow" stops at the 's'.
        if (words.fail() && !words.eof())
            fail("bad value");
    }
    if (score.form.empty())
        fail("no form");
    // Checked after the last line, so a form may come before its sections.
    for (const std::string& name : score.form)
        if (!score.sections.count(name))
            fail("form names unknown section " + name);
    // BeatSeconds divides by the tempo, so zero must not get through.
    if (score.settings.tempo <= 0 || score.settings.beatsPerBar < 1 || score.settings.stepsPerBeat < 1)
        fail("bad tempo or meter");
    return score;
}

} // namespace audio
