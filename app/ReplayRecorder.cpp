/*
 * Journals one run at a time. Begin opens the run, and until it is dropped or finished the Record
 * calls append to it; with no run open they do nothing. Finish closes it, adds the result and
 * local time, writes the text as the last run, then reads the best file back to decide whether
 * this run replaces it.
 */
#include "app/ReplayRecorder.h"

#include "input/Guitar.h"
#include "platform/FileSystem.h"

#include <ctime>
#include <utility>

namespace {

// The result a replay file holds; nothing when it cannot be read.
std::optional<ReplayResult> KeptResult(const std::string& path)
{
    std::string error;
    const auto kept = ReadReplayFile(path, error);
    return kept ? std::optional(kept->result) : std::nullopt;
}

// Now on the player's clock, to the minute: "2026-12-21 09:12".
std::string LocalMinute()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = {};
    // When the conversion fails, text keeps its zero fill and the result is an empty string.
    if (localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// Strict on both counts: a run of 5000 points against a kept 5000 with the same accuracy returns
// false, so the older best stays.
bool Beats(const ReplayResult& run, const ReplayResult& kept)
{
    return run.score > kept.score || (run.score == kept.score && run.accuracy > kept.accuracy);
}

} // namespace

void CReplayRecorder::Begin(Replay song)
{
    run = std::move(song);
    // The song handed in may carry a journal of its own; only its other fields are wanted.
    run->inputs.clear();
    run->spells.clear();
    run->pauses.clear();
}

void CReplayRecorder::Record(const PlayEvent& event, double songTime)
{
    if (!run)
        return;
    ReplayInput input;
    input.songTime = songTime;
    if (event.kind == PlayEvent::kStrum) {
        input.key = kReplayStrumKey;
        input.action = ReplayInput::kTap;
    } else {
        // The lane indexes kReplayLaneKeys, so only 0 to 4 may pass. A strum never gets here, and
        // its lane is not looked at.
        if (event.lane < 0 || event.lane >= 5)
            return;
        input.key = kReplayLaneKeys[event.lane];
        input.action = event.kind == PlayEvent::kFretDown ? ReplayInput::kDown : ReplayInput::kUp;
    }
    run->inputs.push_back(input);
}

void CReplayRecorder::RecordSpell(int spell, double songTime)
{
    if (run)
        run->spells.push_back({songTime, spell});
}

void CReplayRecorder::RecordPause(double songTime, double seconds)
{
    if (run)
        run->pauses.push_back({songTime, seconds});
}

bool CReplayRecorder::Finish(const ReplayResult& result, const std::string& folder, std::string* why)
{
    if (!run)
        return true;
    // Taken out before the first step that can fail, so every return below leaves no run open.
    Replay finished = std::move(*run);
    run.reset();
    finished.result = result;
    finished.played = LocalMinute();
    if (folder.empty()) {
        if (why)
            *why = "no folder for replays (set HOME or XDG_DATA_HOME)";
        return false;
    }
    if (!platform::MakeFolders(folder)) {
        if (why)
            *why = "cannot make the folder " + folder;
        return false;
    }
    const std::string text = FormatReplay(finished);
    const std::string best = folder + "/" + ReplayFileName(finished, "best");
    if (!platform::WriteFileAtomically(folder + "/" + ReplayFileName(finished, "last"), text.data(), text.size(), why))
        return false;
    // A best file that cannot be read counts as none, and this run is then written in its place.
    const std::optional<ReplayResult> kept = KeptResult(best);
    if (kept && !Beats(result, *kept))
        return true;
    return platform::WriteFileAtomically(best, text.data(), text.size(), why);
}
