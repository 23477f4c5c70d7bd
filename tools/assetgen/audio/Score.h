#pragma once
// A song written as a small text score (data-src/songs/*.txt), read into sections of bars.
//
// Lines ('#' at the start of a word starts a comment, so F#5 is a note):
//   tempo 116            beats per minute
//   meter 2 3            beats per bar, steps per beat (the grid every part is written on)
//   swing 0.15           off-beat steps come this fraction of a step late (even grids only)
//   drive 0.6            distortion of the rhythm guitar, 0..1
//   reverb 0.3           reverb send of the whole mix, 0..1
//   ending 3             seconds of ring-out after the last bar
//   loop yes             the piece loops: its tail wraps round to the start, no ring-out
//   seed 5               varies the small random details (drum velocities, pick noise)
//   section NAME [: BASE]  starts a section, optionally a copy of BASE whose lines it may replace
//   PART tokens | tokens | ...   one bar between bars lines; a part shorter than the section
//                        repeats. The section is as long as its longest part. A line that
//                        ends with '|' goes on on the next line.
//   form NAME NAME ...   the order of the sections (several form lines append)
//
// Parts and their step tokens ('.' rest, '-' holds the previous note, TOKEN*n fills n steps):
//   chords  chord names per bar, the bar split evenly among them: D Dm D7 Dm7 Dmaj7 Dsus2
//           Dsus4 D5 Ddim Daug; '.' no chord, '-' the chord goes on
//   lead    the plucked melody, one token a step: D5, F#4, Bb3 or a double stop D5+A5
//   bass    chord degrees 1 3 5 7 8 (and l5, the fifth below the root) or note names
//   rhythm  power chords on the chord root: x palm-muted chug, X open chord
//   kick snare hat ohat crash tom shaker   x hit, X accent, o soft
//   pad     on / off: sustained chords of the chords line
#include <map>
#include <string>
#include <vector>

namespace audio {

struct ScoreSettings {
    double tempo = 120.0;
    int beatsPerBar = 4;
    int stepsPerBeat = 2;
    double swing = 0.0;
    float drive = 0.0f;
    float reverb = 0.2f;
    double ending = 3.0;
    bool loop = false;
    unsigned seed = 1;

    int StepsPerBar() const { return beatsPerBar * stepsPerBeat; }
    double BeatSeconds() const { return 60.0 / tempo; }
    double BarSeconds() const { return BeatSeconds() * beatsPerBar; }
};

using Bar = std::vector<std::string>; // the tokens of one bar as written

struct Section {
    std::map<std::string, std::vector<Bar>> parts;
    bool pad = false;
};

struct Score {
    ScoreSettings settings;
    std::map<std::string, Section> sections;
    std::vector<std::string> form;
};

// Reads a score; throws std::runtime_error naming `source` and the line on any mistake
// (unknown keyword or part, a form naming a missing section, no form).
Score ParseScore(const std::string& text, const std::string& source);

// The line without its comment.
std::string StripComment(const std::string& line);

// Expands one bar of step tokens (TOKEN*n) into exactly `steps` tokens; throws
// std::runtime_error when the bar has another length.
std::vector<std::string> ExpandSteps(const Bar& bar, int steps);

} // namespace audio
