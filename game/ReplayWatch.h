#pragma once
// A kept run watched in the song: its fret changes and strums are judged at their song times
// in place of the controls, its spells cast and its pauses taken once the song has been judged
// as far as the player had judged it then, so the run plays back as the player saw it at any
// frame rate.
#include "app/Replay.h"
#include "rhythm/PlaySource.h"

#include <cstddef>
#include <optional>
#include <vector>

class CReplayWatch {
public:
    // A pause is shown this long at the most and the least: the watcher sees it was taken,
    // not how long it held.
    static constexpr double kShortestShownPause = 0.5;
    static constexpr double kLongestShownPause = 1.5;

    explicit CReplayWatch(Replay run) : run(std::move(run)) {}
    const Replay& Run() const { return run; }

    // From the start again: the song was loaded (again).
    void Rewind() { nextInput = nextSpell = nextPause = 0; }
    // The fret changes (keys A S D F G: lanes 0 to 4) and strums (Up) due by songTime that
    // were not given yet, in order: the note track's play source. Other keys play nothing.
    std::vector<TimedPlayEvent> PlayUntil(double songTime);
    // The spell cast once the song had been judged up to judgedUntil, if one is due; 0 when none.
    int TakeSpellDue(double judgedUntil);
    // A pause taken once the song had been judged up to judgedUntil, if one is due: how long
    // it is shown (within the shortest and longest shown pause).
    std::optional<double> TakePauseDue(double judgedUntil);

private:
    Replay run;
    size_t nextInput = 0, nextSpell = 0, nextPause = 0;
};
