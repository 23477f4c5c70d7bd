#pragma once
// A replay: the journal of one run of a song with the song's identity, its difficulty, the
// timing offsets it was played with, the game's version and the result it ended with. Each
// fret change, strum, spell cast and pause carries the song time it happened at, so a replay
// plays the run back the same at any frame rate. A text file in the input journal's words:
//
//   bardwyn-replay 2
//   game 1.0.0
//   song chart Assets/Songs/Warmup_Easy.kzb      (or: song folder /path/to/the/folder)
//   difficulty easy                              (easy, medium, hard or expert)
//   offsets 0 0                                  (audio and video offset, ms)
//   played 2026-12-21 09:12                      (when the run ended, the player's time)
//   result score=5950 hit=40 missed=0 streak=0 accuracy=100.0
//   at 4.1234567 A down                          (song seconds, key, down or up; a key
//   at 4.1734567 Up                               without down or up is tapped: a strum)
//   cast 9.5 healing                             (song seconds, the spell: healing, damage,
//                                                 amplify or defence)
//   pause 12.25 3.500                            (song seconds, how long the song stood paused)
//   end 4                                        (the number of at, cast and pause lines: a
//                                                 file cut short is seen as damaged)
//
// The lines after the header run forward in song time. Version 1 files (the runs of earlier
// games) hold "at" lines only and read as runs without spells or pauses, and of no date.
#include "input/KeyCodes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The difficulties as a replay names them, easiest first.
inline constexpr const char* kReplayDifficulties[] = {"easy", "medium", "hard", "expert"};

// The keys a replay names the five lanes by (green to orange), and the strum by.
constexpr DikCode kReplayLaneKeys[5] = {DIK_A, DIK_S, DIK_D, DIK_F, DIK_G};
constexpr DikCode kReplayStrumKey = DIK_UP;

struct ReplayInput {
    enum Action { kDown, kUp, kTap };
    double songTime = 0.0;
    DikCode key = DIK_A;
    Action action = kTap;
};

// A spell cast: its number (SpellNumber, 1 healing .. 4 defence).
struct ReplaySpell {
    double songTime = 0.0;
    int spell = 1;
};

// A pause taken: the song stood still at songTime for seconds of the player's time.
struct ReplayPause {
    double songTime = 0.0;
    double seconds = 0.0;
};

struct ReplayResult {
    int score = 0, hit = 0, missed = 0, streak = 0;
    double accuracy = 0.0;
    bool operator==(const ReplayResult&) const = default;
};

// An accuracy (per cent) as a replay keeps it: the tenth of a per cent the result pages print
// for it (ties to even, as printf rounds), so that the kept run and its pages agree.
double ReplayAccuracy(double percent);

struct Replay {
    std::string gameVersion;
    std::string chart;  // the game's own song: its chart file
    std::string folder; // or a song folder
    std::string difficulty = "easy";
    double audioOffsetMs = 0.0, videoOffsetMs = 0.0;
    std::string played; // "2026-12-21 09:12"; empty when not known
    ReplayResult result;
    std::vector<ReplayInput> inputs; // in the order they were judged
    std::vector<ReplaySpell> spells; // in song time, as every list here
    std::vector<ReplayPause> pauses;
};

// The game's version, as replays name it.
extern const char* const kGameVersion;
// The largest replay file read: hours of play.
constexpr size_t kLargestReplayBytes = 64u << 20;

std::string FormatReplay(const Replay& replay);
// The replay of a text as above; nothing, with error naming the line and what is wrong, when
// the text is no replay or is damaged.
std::optional<Replay> ParseReplay(std::string_view text, std::string& error);
// Whether a text is meant as a replay (its first word), not as a journal of frames.
bool LooksLikeReplay(std::string_view text);
// The replay in a file; nothing, with error saying why, when it cannot be read or is no
// replay or is damaged.
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error);

// The player's replay folder: $XDG_DATA_HOME/bardwyn/replays (~/.local/share/... when it is
// unset); empty when neither is known.
std::string ReplayFolder();
// The file name (without folder) of a song's replay, "best" or "last": the song's chart or
// folder name (a song folder's with a tag of its path) and the difficulty, in letters,
// digits, '-' and '_' only.
std::string ReplayFileName(const Replay& replay, const char* which);
