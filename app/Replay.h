#pragma once
// A replay: the input journal of one run of a song with the song's identity, its difficulty,
// the timing offsets it was played with, the game's version and the result it ended with.
// Each fret change and strum carries the song time it was judged at, so a replay plays the
// run back the same at any frame rate. A text file in the journal's words:
//
//   bardwyn-replay 1
//   game 1.0.0
//   song chart Assets/Songs/Warmup_Easy.kzb      (or: song folder /path/to/the/folder)
//   difficulty easy                              (easy, medium, hard or expert)
//   offsets 0 0                                  (audio and video offset, ms)
//   result score=5950 hit=40 missed=0 streak=0 accuracy=100.0
//   at 4.1234567 A down                          (song seconds, key, down or up; a key
//   at 4.1734567 Up                               without down or up is tapped: a strum)
//   end 2                                        (the number of "at" lines: a file cut short
//                                                 is seen as damaged)
#include "input/KeyCodes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ReplayInput {
    enum Action { kDown, kUp, kTap };
    double songTime = 0.0;
    DikCode key = DIK_A;
    Action action = kTap;
};

struct ReplayResult {
    int score = 0, hit = 0, missed = 0, streak = 0;
    double accuracy = 0.0;
    bool operator==(const ReplayResult&) const = default;
};

struct Replay {
    std::string gameVersion;
    std::string chart;  // the game's own song: its chart file
    std::string folder; // or a song folder
    std::string difficulty = "easy";
    double audioOffsetMs = 0.0, videoOffsetMs = 0.0;
    ReplayResult result;
    std::vector<ReplayInput> inputs; // in the order they were judged
};

// The game's version, as replays name it.
extern const char* const kGameVersion;

std::string FormatReplay(const Replay& replay);
// The replay of a text as above; nothing, with error naming the line and what is wrong, when
// the text is no replay or is damaged.
std::optional<Replay> ParseReplay(std::string_view text, std::string& error);
// Whether a text is meant as a replay (its first word), not as a journal of frames.
bool LooksLikeReplay(std::string_view text);

// The player's replay folder: $XDG_DATA_HOME/bardwyn/replays (~/.local/share/... when it is
// unset); empty when neither is known.
std::string ReplayFolder();
// The file name (without folder) of a song's replay, "best" or "last": the song's chart or
// folder name and the difficulty, in letters, digits, '-' and '_' only.
std::string ReplayFileName(const Replay& replay, const char* which);
