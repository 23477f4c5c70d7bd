/*
 * Turns the chords of a track into single gems with times in seconds. ApplyNoteRules fetches both
 * tick limits once, then walks the chords in order, comparing each with the one before it.
 * Settings given in ticks win over the format's defaults.
 */
#include "songs/NoteRules.h"

#include <algorithm>

namespace songs {

uint32_t HopoThresholdTicks(const ChartSong& song, const NoteRuleSettings& settings)
{
    if (settings.hopoFrequencyTicks)
        return *settings.hopoFrequencyTicks;
    if (settings.eighthNoteHopo)
        return song.resolution / 2;
    // At a resolution of 480 this gives 162 ticks, the .mid rule below 161. The product is taken
    // in 64 bits so it cannot overflow.
    if (song.format == ChartFormat::Chart)
        return uint32_t(uint64_t(65) * song.resolution / 192);
    return song.resolution / 3 + 1;
}

uint32_t SustainCutoffTicks(const ChartSong& song, const NoteRuleSettings& settings)
{
    if (settings.sustainCutoffTicks)
        return *settings.sustainCutoffTicks;
    return song.format == ChartFormat::Midi ? song.resolution / 3 : 0;
}

std::vector<PlayNote> ApplyNoteRules(const ChartSong& song, const ChartTrack& track, const NoteRuleSettings& settings)
{
    const uint32_t threshold = HopoThresholdTicks(song, settings);
    const uint32_t cutoff = SustainCutoffTicks(song, settings);
    std::vector<PlayNote> notes;
    notes.reserve(size_t(track.GemCount()));
    const ChartChord* previous = nullptr;
    for (const ChartChord& chord : track.chords) {
        const bool single = chord.GemCount() == 1;
        // The first chord has no predecessor and is never natural. The unsigned subtraction needs
        // chords in rising tick order.
        const bool natural = previous && single && chord.lanes != previous->lanes && chord.tick - previous->tick <= threshold;
        bool hammerOn = natural;
        switch (chord.forcing) {
        case Forcing::Flip: hammerOn = !natural; break;
        case Forcing::Hopo: hammerOn = true; break;
        case Forcing::Strum: hammerOn = false; break;
        case Forcing::None: break;
        }
        if (chord.tap)
            hammerOn = true;

        const double seconds = song.tempo.Seconds(chord.tick) + settings.delaySeconds;
        for (int lane = 0; lane < kGemLanes; ++lane) {
            if (!chord.Has(lane))
                continue;
            // Cut so that the end tick below cannot wrap past 32 bits.
            const uint32_t length = std::min(chord.length[lane], UINT32_MAX - chord.tick);
            PlayNote note;
            note.seconds = seconds;
            note.tick = chord.tick;
            note.lane = lane;
            note.hammerOn = hammerOn;
            // Both ends go through the tempo map, so a tempo change inside the sustain counts.
            if (length > 0 && length >= cutoff)
                note.sustainSeconds = song.tempo.Seconds(chord.tick + length) - song.tempo.Seconds(chord.tick);
            notes.push_back(note);
        }
        previous = &chord;
    }
    return notes;
}

} // namespace songs
