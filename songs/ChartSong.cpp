/*
 * Gathers chart notes and their modifiers in whatever order a reader finds them, and answers
 * questions about the finished chart. The builder only records gems and marks; Finish sorts the
 * gems, merges them into chords and then lays the marks over the chords, so a modifier may come
 * before the note it changes. The song's queries walk the finished tracks and events.
 */
#include "songs/ChartSong.h"

#include "songs/TextDecoding.h"

#include <algorithm>

namespace songs {

namespace {

// The last entry is the number of kinds and sizes the counters in Finish.
enum MarkKind { kTapMark, kOpenMark, kFlipMark, kHopoMark, kStrumMark, kMarkKinds };

int MarkOfForcing(Forcing forcing)
{
    switch (forcing) {
    case Forcing::Flip: return kFlipMark;
    case Forcing::Hopo: return kHopoMark;
    case Forcing::Strum: return kStrumMark;
    case Forcing::None: break;
    }
    // A negative kind tells the callers to record no mark.
    return -1;
}

} // namespace

int ChartChord::GemCount() const
{
    int count = 0;
    for (int lane = 0; lane < kGemLanes; ++lane)
        count += Has(lane);
    return count;
}

int ChartTrack::GemCount() const
{
    int count = 0;
    for (const ChartChord& chord : chords)
        count += chord.GemCount();
    return count;
}

double ChartSong::LengthSeconds() const
{
    // The latest tick is found first and converted once; a chart without notes and events yields
    // the time of tick 0.
    uint32_t last = 0;
    for (const auto& instrument : tracks)
        for (const ChartTrack& track : instrument)
            for (const ChartChord& chord : track.chords)
                for (int lane = 0; lane < kGemLanes; ++lane)
                    if (chord.Has(lane))
                        last = std::max(last, chord.tick + chord.length[lane]);
    for (const TextEvent& event : events)
        last = std::max(last, event.tick);
    return tempo.Seconds(last);
}

std::vector<TextEvent> ChartSong::Sections() const
{
    std::vector<TextEvent> sections;
    for (const TextEvent& event : events) {
        std::string_view text = Trim(event.text);
        // The length check keeps a lone bracket from being cut; "[section Solo 1]" becomes
        // "section Solo 1" and is stored below as "Solo 1".
        if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
            text = text.substr(1, text.size() - 2);
        for (const std::string_view prefix : {"section ", "section_", "prc_"}) {
            if (text.substr(0, prefix.size()) == prefix) {
                sections.push_back({event.tick, std::string(Trim(text.substr(prefix.size())))});
                break;
            }
        }
    }
    return sections;
}

void ChartTrackBuilder::AddGem(uint32_t tick, int lane, uint32_t length)
{
    // Other lanes are dropped here, because Finish uses the lane unchecked as a shift and an array
    // index.
    if (lane >= 0 && lane < kGemLanes)
        gems.push_back({tick, lane, length});
}

void ChartTrackBuilder::SetForcing(uint32_t tick, Forcing forcing)
{
    if (const int kind = MarkOfForcing(forcing); kind >= 0)
        marks.push_back({tick, tick, kind});
}

void ChartTrackBuilder::SetTap(uint32_t tick) { marks.push_back({tick, tick, kTapMark}); }

void ChartTrackBuilder::SetTapRange(uint32_t start, uint32_t end, bool inclusiveEnd)
{
    if (end < start)
        return;
    // A closed range [start, end] is the half-open [start, end + 1).
    if (inclusiveEnd && end > start)
        end = end == UINT32_MAX ? end : end + 1;
    marks.push_back({start, end, kTapMark});
}

void ChartTrackBuilder::SetForcingRange(uint32_t start, uint32_t end, Forcing forcing)
{
    if (const int kind = MarkOfForcing(forcing); kind >= 0 && end >= start)
        marks.push_back({start, end, kind});
}

void ChartTrackBuilder::SetOpenRange(uint32_t start, uint32_t end)
{
    if (end >= start)
        marks.push_back({start, end, kOpenMark});
}

ChartTrack ChartTrackBuilder::Finish()
{
    // Merging compares a gem only with the last chord, so equal ticks must be adjacent.
    std::stable_sort(gems.begin(), gems.end(), [](const Gem& a, const Gem& b) { return a.tick < b.tick; });
    ChartTrack track;
    for (const Gem& gem : gems) {
        if (track.chords.empty() || track.chords.back().tick != gem.tick)
            track.chords.push_back(ChartChord{gem.tick});
        ChartChord& chord = track.chords.back();
        chord.lanes |= uint8_t(1u << gem.lane);
        // A lane given twice at one tick keeps its longer sustain: lengths 0 and 48 give 48.
        chord.length[gem.lane] = std::max(chord.length[gem.lane], gem.length);
    }
    gems.clear();

    // Which chords each kind of mark covers, by a difference count over the chord indices,
    // so that many long marks cost no more than one pass.
    const size_t count = track.chords.size();
    // One entry more than there are chords, since a mark reaching past the last chord ends at
    // index count.
    std::vector<std::array<int, kMarkKinds>> cover(count + 1, std::array<int, kMarkKinds>{});
    auto firstAt = [&](uint32_t tick) {
        return size_t(std::lower_bound(track.chords.begin(), track.chords.end(), tick,
                                       [](const ChartChord& c, uint32_t t) { return c.tick < t; }) -
                      track.chords.begin());
    };
    for (const Mark& mark : marks) {
        const size_t first = firstAt(mark.start);
        // A point mark covers the chord exactly at its tick, so its end is looked up one tick
        // later.
        const size_t last = mark.end == mark.start ? firstAt(mark.start + (mark.start != UINT32_MAX)) : firstAt(mark.end);
        if (first >= last)
            continue;
        // With chords at 0, 192, 384 and 576, a mark [192, 576) adds 1 at index 1 and takes it off
        // at index 3; the running sums are 0, 1, 1, 0. Overlapping marks simply add up.
        ++cover[first][mark.kind];
        --cover[last][mark.kind];
    }
    marks.clear();

    std::array<int, kMarkKinds> running{};
    for (size_t i = 0; i < count; ++i) {
        ChartChord& chord = track.chords[i];
        for (int kind = 0; kind < kMarkKinds; ++kind)
            running[kind] += cover[i][kind];
        // The mask picks the five fret lanes; a chord that is already only the open note needs no
        // change. Otherwise the longest sustain among its lanes passes to the open note.
        if (running[kOpenMark] > 0 && (chord.lanes & 0x1F) != 0) {
            uint32_t length = 0;
            for (const uint32_t laneLength : chord.length)
                length = std::max(length, laneLength);
            chord.lanes = uint8_t(1u << kOpenLane);
            chord.length = {};
            chord.length[kOpenLane] = length;
        }
        chord.tap = running[kTapMark] > 0;
        // Where ranges overlap, strum wins over hammer-on, and both win over flip.
        if (running[kStrumMark] > 0)
            chord.forcing = Forcing::Strum;
        else if (running[kHopoMark] > 0)
            chord.forcing = Forcing::Hopo;
        else if (running[kFlipMark] > 0)
            chord.forcing = Forcing::Flip;
    }
    return track;
}

} // namespace songs
