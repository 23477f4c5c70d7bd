#pragma once
// Keeps the journal of the song being played and, when it ends, writes it into the player's
// replay folder: as the song's last run, and as its best when it scores more than the best
// kept (equal scores: the better accuracy).
#include "app/Replay.h"

#include <optional>
#include <string>

struct PlayEvent;

class CReplayRecorder {
public:
    // A new run of a song: its identity, difficulty and offsets; the inputs start empty.
    void Begin(Replay song);
    // Drops the run (a song left from the pause menu is no run to keep).
    void Drop() { run.reset(); }
    bool Recording() const { return run.has_value(); }
    // A fret change (A S D F G) or strum (a tap of Up) judged at songTime.
    void Record(const PlayEvent& event, double songTime);
    // A spell (SpellNumber) cast once the song had been judged up to songTime.
    void RecordSpell(int spell, double songTime);
    // The song stood paused at songTime for seconds.
    void RecordPause(double songTime, double seconds);
    // The run ended with result: written into folder (made when missing). False, with why,
    // when a file could not be written; the run is over either way.
    bool Finish(const ReplayResult& result, const std::string& folder, std::string* why = nullptr);

private:
    std::optional<Replay> run;
};
