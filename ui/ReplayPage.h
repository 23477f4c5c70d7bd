#pragma once
// The replay page over a song list (free play or "Your songs"): the runs of the selected song
// kept in the player's replay folder, each with its difficulty, score, accuracy and date.
// Up and Down choose a run, Confirm watches it, Back or Escape leaves. Drawn in the 800 by 600
// layout with the current font.
#include "app/KeptReplays.h"

#include <string>
#include <vector>

class CGuitar;
class CQRT_DirectInput;

class CReplayPage {
public:
    enum class Outcome { Stay, Watch, Leave };

    void Open(std::string title, std::vector<KeptReplay> runs);
    void Close() { open = false; }
    bool IsOpen() const { return open; }
    // One frame of input. Watch: Chosen() is the run.
    Outcome Update(CGuitar& guitar, CQRT_DirectInput& input);
    void Render() const;
    const std::vector<KeptReplay>& Runs() const { return runs; }
    int SelectedRow() const { return row; }
    const Replay& Chosen() const { return runs[static_cast<size_t>(row)].run; }

private:
    bool open = false;
    std::string title;
    std::vector<KeptReplay> runs;
    int row = 0;
};

// A run's line on the page: "Best run   Easy   5950   98.5%   2026-12-21 09:12".
struct ReplayRowTexts {
    std::string which, difficulty, score, accuracy, played;
};
ReplayRowTexts ReplayRowOf(const KeptReplay& kept);
