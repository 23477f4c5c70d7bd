#include "app/ReplayRecorder.h"

#include "input/Guitar.h"
#include "platform/FileSystem.h"

#include <utility>
#include <vector>

namespace {

constexpr DikCode kFretKeys[] = {DIK_A, DIK_S, DIK_D, DIK_F, DIK_G};
constexpr size_t kLargestReplay = 64u << 20;

// The result a replay file holds; nothing when it cannot be read.
std::optional<ReplayResult> KeptResult(const std::string& path)
{
    std::vector<unsigned char> bytes;
    if (!platform::ReadWholeFile(path, bytes, kLargestReplay))
        return std::nullopt;
    std::string error;
    const auto kept = ParseReplay(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    return kept ? std::optional(kept->result) : std::nullopt;
}

bool Beats(const ReplayResult& run, const ReplayResult& kept)
{
    return run.score > kept.score || (run.score == kept.score && run.accuracy > kept.accuracy);
}

} // namespace

void CReplayRecorder::Begin(Replay song)
{
    run = std::move(song);
    run->inputs.clear();
}

void CReplayRecorder::Record(const PlayEvent& event, double songTime)
{
    if (!run)
        return;
    ReplayInput input;
    input.songTime = songTime;
    if (event.kind == PlayEvent::kStrum) {
        input.key = DIK_UP;
        input.action = ReplayInput::kTap;
    } else {
        if (event.lane < 0 || event.lane >= 5)
            return;
        input.key = kFretKeys[event.lane];
        input.action = event.kind == PlayEvent::kFretDown ? ReplayInput::kDown : ReplayInput::kUp;
    }
    run->inputs.push_back(input);
}

bool CReplayRecorder::Finish(const ReplayResult& result, const std::string& folder, std::string* why)
{
    if (!run)
        return true;
    Replay finished = std::move(*run);
    run.reset();
    finished.result = result;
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
    const std::optional<ReplayResult> kept = KeptResult(best);
    if (kept && !Beats(result, *kept))
        return true;
    return platform::WriteFileAtomically(best, text.data(), text.size(), why);
}
