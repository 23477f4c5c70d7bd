/*
 * Finds a song's stored best and last runs by building each expected file name and reading it, one
 * difficulty at a time. KeptRun turns an absent, damaged or foreign file into no run, which
 * KeptReplaysOf leaves out of the list.
 */
#include "app/KeptReplays.h"

#include "platform/FileSystem.h"

#include <optional>

namespace {

std::optional<Replay> KeptRun(const Replay& song, const std::string& folder, const char* which)
{
    const std::string path = folder + "/" + ReplayFileName(song, which);
    if (!platform::IsFile(path))
        return std::nullopt;
    std::string error;
    std::optional<Replay> run = ReadReplayFile(path, error);
    // Two songs of one name share the file name: the file says whose run it is.
    if (!run || run->chart != song.chart || run->folder != song.folder || run->difficulty != song.difficulty)
        return std::nullopt;
    return run;
}

} // namespace

std::vector<KeptReplay> KeptReplaysOf(const Replay& song, const std::vector<std::string>& difficulties,
                                      const std::string& folder)
{
    std::vector<KeptReplay> kept;
    if (folder.empty())
        return kept;
    for (const std::string& difficulty : difficulties) {
        // The copy with its difficulty swapped gives KeptRun both the file name and the identity
        // to check.
        Replay at = song;
        at.difficulty = difficulty;
        std::optional<Replay> best = KeptRun(at, folder, "best");
        std::optional<Replay> last = KeptRun(at, folder, "last");
        // Comparing the written texts covers the header, the result and every event at file
        // precision.
        if (best && last && FormatReplay(*best) == FormatReplay(*last)) {
            kept.push_back({"Best and last run", std::move(*best)});
            continue;
        }
        if (best)
            kept.push_back({"Best run", std::move(*best)});
        if (last)
            kept.push_back({"Last run", std::move(*last)});
    }
    return kept;
}
