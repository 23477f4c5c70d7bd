#include "audio/ChartBuilder.h"

#include "audio/Dsp.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace audio {
namespace {

constexpr double kTravelBeyondActivation = 5.75 / 3.0 - 1.9; // seconds, see the header
constexpr double kQuickGap = 0.25;         // closer notes are a legato run
constexpr double kSameLaneGap = 0.15;      // strummed repeats of one fret
constexpr double kAfterHammerOn = 0.22;    // a strum after a struck hammer-on
constexpr double kHoldAfterHammerOn = 0.3; // a hold after a struck hammer-on
constexpr double kHammerOnEndMargin = 2.5; // no hammer-ons this close to the last note
constexpr double kHoldShortening = 0.3;    // a hold ends this long before its note does
constexpr int kMaxChordSpan = 3;
constexpr int kLegatoInterval = 3;         // semitones a hammer-on or pull-off moves at most

struct Rules {
    int lanes;
    int maxChord;
    bool chordsOnBeatsOnly;
    double minGap;      // between a note and the one before it
    double minGapAhead; // between an off-beat note and the beat note after it
    double minHoldNote; // a lead note at least this long becomes a hold
    bool hammerOns;
    bool beatsOnly;
};

Rules RulesFor(Difficulty difficulty)
{
    switch (difficulty) {
    case Difficulty::Easy: return {3, 1, false, 0.45, 0.45, 0.9, false, true};
    case Difficulty::Medium: return {4, 2, true, 0.26, 0.15, 0.75, false, false};
    case Difficulty::Hard: break;
    }
    return {5, 3, false, 0.095, 0.095, 0.6, true, false};
}

// One lead note on its way into the chart.
struct Candidate {
    const NoteEvent* event;
    std::vector<int> lanes; // rising; more than one for a chord
    double holdSeconds = 0.0;
    bool hammerOn = false;
};

// Lanes of the melody (top) pitches of one phrase: the phrase's distinct pitches, low to high,
// spread evenly over the lanes, so that the chart follows the melody's contour.
std::vector<int> MelodyLanes(const std::vector<const NoteEvent*>& phrase, int lanes)
{
    std::set<int> distinct;
    for (const NoteEvent* note : phrase)
        distinct.insert(note->pitches.back());
    const std::vector<int> ranked(distinct.begin(), distinct.end());
    const int count = static_cast<int>(ranked.size());
    std::vector<int> result;
    int previousLane = -1, previousPitch = -1;
    for (const NoteEvent* note : phrase) {
        const int pitch = note->pitches.back();
        const int rank = static_cast<int>(std::lower_bound(ranked.begin(), ranked.end(), pitch) - ranked.begin());
        int lane = count <= 1 ? lanes / 2
                   : count <= lanes ? static_cast<int>(std::lround(rank * (lanes - 1.0) / (count - 1)))
                                    : rank * lanes / count;
        // A step of the melody moves the fret too, where the lanes allow.
        if (lane == previousLane && pitch != previousPitch)
            lane = std::clamp(lane + (pitch > previousPitch ? 1 : -1), 0, lanes - 1);
        result.push_back(lane);
        previousLane = lane;
        previousPitch = pitch;
    }
    return result;
}

// Chord lanes below the melody lane, two lanes down for a wide interval and one for a close
// one, squeezed together when the chord would span too far for one hand, and shifted up when
// it would fall off the board.
std::vector<int> ChordLanes(const NoteEvent& note, int melodyLane, int size)
{
    const auto& pitches = note.pitches;
    std::vector<int> steps; // lane distance of each harmony note to the one above it
    for (int i = static_cast<int>(pitches.size()) - 2; i >= 0 && static_cast<int>(steps.size()) + 1 < size; --i)
        steps.push_back(pitches[i + 1] - pitches[i] >= 5 ? 2 : 1);
    auto span = [&steps] {
        int total = 0;
        for (int step : steps)
            total += step;
        return total;
    };
    for (int i = static_cast<int>(steps.size()) - 1; i >= 0 && span() > kMaxChordSpan; --i)
        steps[i] = 1;
    std::vector<int> lanes = {melodyLane};
    for (int step : steps)
        lanes.insert(lanes.begin(), lanes.front() - step);
    if (lanes.front() < 0) {
        const int shift = -lanes.front();
        for (int& lane : lanes)
            lane += shift;
    }
    return lanes;
}

bool OnBeat(const NoteEvent& note, const Performance& performance)
{
    return note.stepInBar % performance.settings.stepsPerBeat == 0;
}

// The lead notes a difficulty plays: the notes on the beat as far as their spacing allows, then
// the notes between beats where they leave room on both sides.
std::vector<const NoteEvent*> ThinOut(const Performance& performance, const Rules& rules)
{
    std::vector<const NoteEvent*> lead, beats;
    for (const NoteEvent& event : performance.events) {
        if (event.instrument != Instrument::Lead)
            continue;
        lead.push_back(&event);
        if (OnBeat(event, performance) && (beats.empty() || event.start - beats.back()->start >= rules.minGap - 1e-9))
            beats.push_back(&event);
    }
    if (rules.beatsOnly)
        return beats;
    std::vector<const NoteEvent*> kept;
    size_t nextBeat = 0;
    const NoteEvent* previous = nullptr; // the lead note before, kept or not
    for (const NoteEvent* note : lead) {
        const NoteEvent* before = std::exchange(previous, note);
        while (nextBeat < beats.size() && beats[nextBeat]->start < note->start)
            ++nextBeat;
        if (nextBeat < beats.size() && beats[nextBeat] == note) {
            kept.push_back(note);
            continue;
        }
        // An off-beat note inside a fast run is left out, so the run becomes its beat notes.
        const bool roomBefore = kept.empty() || note->start - before->start >= rules.minGap - 1e-9;
        const bool roomAhead = nextBeat == beats.size() || beats[nextBeat]->start - note->start >= rules.minGapAhead - 1e-9;
        if (roomBefore && roomAhead && !OnBeat(*note, performance))
            kept.push_back(note);
    }
    return kept;
}

std::vector<Candidate> SelectNotes(const Performance& performance, const Rules& rules)
{
    const std::vector<const NoteEvent*> kept = ThinOut(performance, rules);
    std::vector<Candidate> candidates;
    for (size_t begin = 0; begin < kept.size();) {
        size_t end = begin;
        while (end < kept.size() && kept[end]->phrase == kept[begin]->phrase)
            ++end;
        const std::vector<const NoteEvent*> phrase(kept.begin() + begin, kept.begin() + end);
        const std::vector<int> melody = MelodyLanes(phrase, rules.lanes);
        for (size_t i = 0; i < phrase.size(); ++i) {
            const NoteEvent& note = *phrase[i];
            int chordSize = std::min<int>(rules.maxChord, static_cast<int>(note.pitches.size()));
            if (rules.chordsOnBeatsOnly && !OnBeat(note, performance))
                chordSize = 1;
            Candidate candidate{&note, ChordLanes(note, melody[i], chordSize)};
            if (note.duration >= rules.minHoldNote)
                candidate.holdSeconds = note.duration - kHoldShortening;
            candidates.push_back(candidate);
        }
        begin = end;
    }
    return candidates;
}

// Marks hammer-ons and drops or simplifies the notes that the rules in the header forbid.
// lastStart is the start of the chart's last note.
std::vector<Candidate> ApplyTechniqueRules(const std::vector<Candidate>& candidates, const Rules& rules,
                                           double lastStart)
{
    std::vector<Candidate> out;
    for (Candidate note : candidates) {
        if (note.event->start > lastStart)
            break;
        if (out.empty()) {
            out.push_back(note);
            continue;
        }
        const Candidate& previous = out.back();
        const double gap = note.event->start - previous.event->start;
        const bool single = note.lanes.size() == 1 && previous.lanes.size() == 1;
        const bool otherLane = note.lanes.front() != previous.lanes.front();
        if (gap < kQuickGap) {
            const bool legato = std::abs(note.event->pitches.back() - previous.event->pitches.back()) <= kLegatoInterval;
            const bool canHammer = rules.hammerOns && single && otherLane && legato && note.holdSeconds == 0.0 &&
                                   note.event->start < lastStart - kHammerOnEndMargin;
            if (canHammer) {
                note.hammerOn = true;
            } else if (previous.hammerOn && gap < kAfterHammerOn) {
                continue;
            } else if (!otherLane && gap < kSameLaneGap) {
                continue;
            }
        }
        if (previous.hammerOn && gap < kHoldAfterHammerOn)
            note.holdSeconds = 0.0;
        out.push_back(note);
    }
    return out;
}

} // namespace

float ChartMilliseconds(double onsetSeconds)
{
    const double onsetSample = std::round(onsetSeconds * kSampleRate);
    return static_cast<float>(onsetSample * 1000.0 / kSampleRate - kTravelBeyondActivation * 1000.0);
}

std::vector<ChartNote> BuildChart(const Performance& performance, Difficulty difficulty)
{
    const Rules rules = RulesFor(difficulty);
    const std::vector<Candidate> candidates = SelectNotes(performance, rules);
    std::vector<Candidate> notes = candidates;
    // Dropping notes can end the chart earlier; hammer-ons are placed again until the last
    // note they keep their distance from is the chart's real last note.
    for (double lastStart = 1e9; !notes.empty() && notes.back().event->start != lastStart;) {
        lastStart = notes.back().event->start;
        notes = ApplyTechniqueRules(candidates, rules, lastStart);
    }
    std::vector<ChartNote> chart;
    for (const Candidate& note : notes) {
        const float time = ChartMilliseconds(note.event->start);
        const float hold = static_cast<float>(std::floor(note.holdSeconds * 100.0));
        for (int lane : note.lanes)
            chart.push_back({lane, time, hold, static_cast<uint8_t>(note.hammerOn ? 1 : 0)});
    }
    return chart;
}

} // namespace audio
