#pragma once
// The runs of one song kept in the player's replay folder, as the replay page lists them.
#include "app/Replay.h"

#include <string>
#include <vector>

struct KeptReplay {
    std::string which; // "Best run", "Last run", or "Best and last run" when they are one run
    Replay run;
};

// The best and then the last run of the song (song's chart, or its folder) at each of the
// difficulties, in their order: the files in folder that read as replays of that very song.
std::vector<KeptReplay> KeptReplaysOf(const Replay& song, const std::vector<std::string>& difficulties,
                                      const std::string& folder);
