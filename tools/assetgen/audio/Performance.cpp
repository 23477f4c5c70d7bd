/*
 * Walks the score's form section by section, expands the parts to grid steps and turns their
 * tokens into timed note events. The chord in force at each step is worked out first, because bass
 * degrees, rhythm chords and pads take their pitches from it. Times count from the bars already
 * played, so that count moves on only after a section's parts are done. Events are gathered part
 * by part and sorted by start at the end. Names that cannot be parsed stop the run with an
 * exception.
 */
#include "audio/Performance.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace audio {
namespace {

struct Chord {
    int root = -1; // pitch class 0..11; -1 is no chord
    // Semitones above the root, ascending; \"5\" has two, triads three and seventh chords four, so
    // code that picks by index must check the size.
    std::vector<int> intervals;
};

int PitchClass(char letter)
{
    static const std::map<char, int> classes = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    const auto it = classes.find(letter);
    return it == classes.end() ? -1 : it->second;
}

Chord ParseChord(const std::string& name)
{
    if (name == ".")
        return {};
    int root = name.empty() ? -1 : PitchClass(name[0]);
    if (root < 0)
        throw std::runtime_error("unknown chord " + name);
    size_t at = 1;
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        // A flat adds 11 rather than subtracting 1, which keeps the value from going negative: Cb
        // gives 11, and B# wraps to 0.
        root = (root + (name[at] == '#' ? 1 : 11)) % 12;
        ++at;
    }
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},       {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}},  {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}}, {"sus4", {0, 5, 7}},   {"5", {0, 7}},
        {"dim", {0, 3, 6}},    {"aug", {0, 4, 8}}};
    // Whatever follows the root must match a quality in full: \"F#m7\" leaves \"m7\", so root 6
    // with 0, 3, 7, 10.
    const auto quality = qualities.find(name.substr(at));
    if (quality == qualities.end())
        throw std::runtime_error("unknown chord " + name);
    return {root, quality->second};
}

// The chord's pitch nearest above `low`, i.e. its root placed in [low, low + 12).
int RootAbove(const Chord& chord, int low) { return low + ((chord.root - low) % 12 + 12) % 12; }

int BassPitch(const std::string& token, const Chord& chord)
{
    // Note names are tried first, so they play even where no chord is set. Degree tokens cannot be
    // mistaken for them, as none starts with a note letter.
    const int absolute = ParseNoteName(token);
    if (absolute >= 0)
        return absolute;
    // A degree has no meaning without a chord; -1 makes PlayPitched leave the note out.
    if (chord.root < 0)
        return -1;
    // For G, pitch class 7, this gives 43.
    const int root = RootAbove(chord, 36); // C2..B2
    auto interval = [&](size_t index, int fallback) {
        return index < chord.intervals.size() ? chord.intervals[index] : fallback;
    };
    if (token == "1")
        return root;
    // In a two-note chord index 1 is the fifth, so the size check falls back to a major third
    // instead.
    if (token == "3")
        return root + (chord.intervals.size() > 2 ? chord.intervals[1] : 4);
    // Follows the chord's own fifth, 6 semitones for dim and 8 for aug; a two-note chord keeps it
    // at index 1.
    if (token == "5")
        return root + interval(chord.intervals.size() > 2 ? 2 : 1, 7);
    // Triads carry no seventh and get the minor one, 10 semitones.
    if (token == "7")
        return root + interval(3, 10);
    if (token == "8")
        return root + 12;
    // A perfect fifth an octave down, whatever the chord's quality: for C, 36 - 5 = 31.
    if (token == "l5")
        return root - 5;
    throw std::runtime_error("unknown bass degree " + token);
}

// Splits at plus signs, so \"C4+E4\" gives 60 and 64, and returns the pitches lowest first
// whatever order they were written in.
std::vector<int> ParseLeadToken(const std::string& token)
{
    std::vector<int> pitches;
    size_t begin = 0;
    // Letting begin equal the size gives a trailing plus one last, empty name, which then throws
    // instead of passing unnoticed.
    while (begin <= token.size()) {
        const size_t plus = token.find('+', begin);
        const std::string name = token.substr(begin, plus == std::string::npos ? std::string::npos : plus - begin);
        const int pitch = ParseNoteName(name);
        if (pitch < 0)
            throw std::runtime_error("unknown note " + name);
        pitches.push_back(pitch);
        if (plus == std::string::npos)
            break;
        begin = plus + 1;
    }
    std::sort(pitches.begin(), pitches.end());
    return pitches;
}

// PlaySection walks this map in key order, crash before hat before kick, so drum hits on one step
// are queued in that order, not the order written here.
const std::map<std::string, Instrument> kDrums = {
    {"kick", Instrument::Kick},     {"snare", Instrument::Snare}, {"hat", Instrument::Hat},
    {"ohat", Instrument::OpenHat}, {"crash", Instrument::Crash}, {"tom", Instrument::Tom},
    {"shaker", Instrument::Shaker}};

// Good for a single Run, which moves the events out and leaves the bar count advanced. The score
// is held by reference and must outlive the object.
class Performer {
public:
    explicit Performer(const Score& score) : score(score), settings(score.settings) {}

    Performance Run()
    {
        Performance result;
        result.settings = settings;
        result.stepsPerBar = settings.StepsPerBar();
        // The phrase number is the place in the form, so a section played twice gets a different
        // number each time.
        for (size_t phrase = 0; phrase < score.form.size(); ++phrase)
            PlaySection(score.sections.at(score.form[phrase]), static_cast<int>(phrase));
        // A loop ends exactly on the bar line, so that its repeat stays in time; other pieces get
        // the extra ending.
        result.musicSeconds = StepTime(totalBars, 0) + (settings.loop ? 0.0 : settings.ending);
        // Stability keeps events with the same start in the order they were queued. The renderer
        // draws random numbers event by event, so this order shapes the sound.
        std::stable_sort(events.begin(), events.end(),
                         [](const NoteEvent& a, const NoteEvent& b) { return a.start < b.start; });
        result.events = std::move(events);
        return result;
    }

private:
    // Seconds of a grid step; off-beat steps of even grids are pushed late by the swing.
    double StepTime(int bar, int step) const
    {
        const double stepSeconds = settings.BeatSeconds() / settings.stepsPerBeat;
        double t = bar * settings.BarSeconds() + step * stepSeconds;
        // With a 0.5 s beat, 4 steps to the beat and a swing of 0.2, step 1 moves from 0.125 s to
        // 0.150 s while step 2 stays at 0.250 s. Odd grids such as triplets are left straight.
        if (settings.stepsPerBeat % 2 == 0 && step % 2 == 1)
            t += settings.swing * stepSeconds;
        return t;
    }

    double GridTime(int firstBar, int globalStep) const
    {
        // Steps may run past the bar: with 16 to a bar, step 35 is step 3 two bars on. The step
        // just after a section's last is the next downbeat, which is how the last notes get their
        // end.
        const int steps = settings.StepsPerBar();
        return StepTime(firstBar + globalStep / steps, globalStep % steps);
    }

    // The bars of a part for this section, each expanded to steps, repeated to `bars` bars.
    std::vector<std::string> PartSteps(const Section& section, const std::string& part, int bars) const
    {
        std::vector<std::string> steps;
        const auto it = section.parts.find(part);
        // A part the section lacks yields no steps, and the play methods then add nothing.
        if (it == section.parts.end() || it->second.empty())
            return steps;
        for (int bar = 0; bar < bars; ++bar) {
            // Shorter parts repeat to fill the section: two bars in a four-bar section play as 0,
            // 1, 0, 1.
            const auto expanded = ExpandSteps(it->second[bar % it->second.size()], settings.StepsPerBar());
            steps.insert(steps.end(), expanded.begin(), expanded.end());
        }
        return steps;
    }

    void PlaySection(const Section& section, int phrase)
    {
        // The longest part sets the section's length, and a section without parts still lasts one
        // bar.
        int bars = 1;
        for (const auto& [name, partBars] : section.parts)
            bars = std::max(bars, static_cast<int>(partBars.size()));
        // Must come before the play calls, which index chordAtStep by the same steps.
        chordAtStep = ChordSteps(section, bars);

        PlayPitched(PartSteps(section, "lead", bars), Instrument::Lead, phrase);
        PlayPitched(PartSteps(section, "bass", bars), Instrument::Bass, phrase);
        PlayPitched(PartSteps(section, "rhythm", bars), Instrument::Rhythm, phrase);
        for (const auto& [name, instrument] : kDrums)
            PlayDrums(PartSteps(section, name, bars), instrument, phrase);
        if (section.pad)
            PlayPad(phrase);
        // Moves on last, since the start times above count from this section's first bar.
        totalBars += bars;
    }

    std::vector<Chord> ChordSteps(const Section& section, int bars) const
    {
        std::vector<Chord> chords;
        const auto it = section.parts.find("chords");
        const int steps = settings.StepsPerBar();
        // Lives outside the bar loop, so a \"-\" at the start of a bar carries on the chord from
        // the bar before. Until a chord is named there is none.
        Chord current;
        for (int bar = 0; bar < bars; ++bar) {
            if (it == section.parts.end() || it->second.empty()) {
                chords.insert(chords.end(), steps, Chord{});
                continue;
            }
            const Bar& names = it->second[bar % it->second.size()];
            // Names share the bar equally, so four names in 16 steps last 4 steps each, while
            // three would leave a remainder and throw.
            if (names.empty() || steps % static_cast<int>(names.size()) != 0)
                throw std::runtime_error("chords do not divide the bar evenly");
            const int span = steps / static_cast<int>(names.size());
            for (const std::string& name : names) {
                if (name != "-")
                    current = ParseChord(name);
                chords.insert(chords.end(), span, current);
            }
        }
        return chords;
    }

    float Accent(int stepInBar) const
    {
        // With 4 steps to the beat, step 0 gets 1.0, step 4 gets 0.85 and step 5 gets 0.7.
        if (stepInBar == 0)
            return 1.0f;
        return stepInBar % settings.stepsPerBeat == 0 ? 0.85f : 0.7f;
    }

    void PlayPitched(const std::vector<std::string>& steps, Instrument instrument, int phrase)
    {
        const int perBar = settings.StepsPerBar();
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::string& token = steps[i];
            // Dashes were already counted into the note before them; one with no note before it
            // stays silent.
            if (token == "." || token == "-")
                continue;
            // A note can be held over bar lines but not beyond the section, where its steps end.
            size_t end = i + 1;
            while (end < steps.size() && steps[end] == "-")
                ++end;
            NoteEvent note;
            note.instrument = instrument;
            note.phrase = phrase;
            note.stepInBar = static_cast<int>(i) % perBar;
            note.start = GridTime(totalBars, static_cast<int>(i));
            // Taking the difference of two grid times includes the swing at both ends, so a note
            // from a late off-beat to the next beat is shorter than a plain step.
            note.duration = GridTime(totalBars, static_cast<int>(end)) - note.start;
            note.velocity = Accent(note.stepInBar);
            // The chord at the onset decides: a bass or rhythm note held across a chord change
            // keeps its pitch.
            const Chord& chord = chordAtStep[i];
            if (instrument == Instrument::Lead) {
                note.pitches = ParseLeadToken(token);
            } else if (instrument == Instrument::Bass) {
                const int pitch = BassPitch(token, chord);
                if (pitch < 0)
                    continue;
                note.pitches = {pitch};
            } else {
                if (chord.root < 0)
                    continue;
                const int root = RootAbove(chord, 40); // E2..D#3
                // Root, fifth and octave whatever the chord's quality, so a rhythm part over Cm
                // and C sounds the same.
                note.pitches = {root, root + 7, root + 12};
                // A capital X lets the chord ring; other hit tokens play it as a chug.
                note.muted = token != "X";
            }
            events.push_back(note);
        }
    }

    void PlayDrums(const std::vector<std::string>& steps, Instrument instrument, int phrase)
    {
        const int perBar = settings.StepsPerBar();
        for (size_t i = 0; i < steps.size(); ++i) {
            const std::string& token = steps[i];
            if (token == "." || token == "-")
                continue;
            NoteEvent hit;
            hit.instrument = instrument;
            hit.phrase = phrase;
            hit.stepInBar = static_cast<int>(i) % perBar;
            hit.start = GridTime(totalBars, static_cast<int>(i));
            // Hits last one step, and a dash after one does not lengthen it.
            hit.duration = GridTime(totalBars, static_cast<int>(i) + 1) - hit.start;
            if (token == "X")
                hit.velocity = 1.0f;
            else if (token == "x")
                hit.velocity = 0.75f;
            else if (token == "o")
                hit.velocity = 0.4f;
            else
                throw std::runtime_error("unknown drum hit " + token);
            events.push_back(hit);
        }
    }

    // The pad has no part of its own: it follows the chord track, joining equal neighbours into
    // one long note even when the chord is named again.
    void PlayPad(int phrase)
    {
        // The step comes from i = end at the bottom; end is at least i + 1, so the loop always
        // moves on.
        for (size_t i = 0; i < chordAtStep.size();) {
            size_t end = i + 1;
            const Chord& chord = chordAtStep[i];
            while (end < chordAtStep.size() && chordAtStep[end].root == chord.root &&
                   chordAtStep[end].intervals == chord.intervals)
                ++end;
            if (chord.root >= 0) {
                NoteEvent pad;
                pad.instrument = Instrument::Pad;
                pad.phrase = phrase;
                pad.start = GridTime(totalBars, static_cast<int>(i));
                pad.duration = GridTime(totalBars, static_cast<int>(end)) - pad.start;
                pad.velocity = 0.8f;
                // C lands on 60, giving 60, 64, 67 and, with the octave added below, 72.
                const int root = RootAbove(chord, 50); // D3..C#4
                for (int interval : chord.intervals)
                    pad.pitches.push_back(root + interval);
                pad.pitches.push_back(root + 12);
                events.push_back(pad);
            }
            i = end;
        }
    }

    const Score& score;
    const ScoreSettings& settings;
    std::vector<NoteEvent> events;
    std::vector<Chord> chordAtStep;
    // Bars of the sections already played, which is also the first bar of the current one.
    int totalBars = 0;
};

} // namespace

// Takes a capital letter, an optional # or b and one octave digit, and returns the MIDI number, or
// -1 for any other text. Callers use -1 to tell names from other tokens.
int ParseNoteName(const std::string& text)
{
    if (text.size() < 2)
        return -1;
    int pitchClass = PitchClass(text[0]);
    if (pitchClass < 0)
        return -1;
    size_t at = 1;
    if (text[at] == '#' || text[at] == 'b') {
        // Not wrapped at the octave, so Cb4 is 59, the same key as B3.
        pitchClass += text[at] == '#' ? 1 : -1;
        ++at;
    }
    // The length test comes first, so for \"C#\" the missing digit is never read.
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '9')
        return -1;
    // C4 gives 12 * 5 + 0 = 60, and Bb3 gives 12 * 4 + 10 = 58.
    return 12 * (text[at] - '0' + 1) + pitchClass;
}

Performance Perform(const Score& score) { return Performer(score).Run(); }

} // namespace audio
