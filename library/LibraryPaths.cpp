/*
 * Derives the library's paths from the environment and gathers the folders to scan. Under passes
 * an empty base folder on as empty, so an environment without one never yields a path such as
 * /songs.
 */
#include "library/LibraryPaths.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdlib>

namespace library {

namespace {

std::string XdgFolder(const char* variable, const char* underHome)
{
    const char* base = std::getenv(variable);
    // A variable that is set but empty counts as not set.
    if (base && *base)
        return std::string(base) + "/bardwyn";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return std::string(home) + "/" + underHome + "/bardwyn";
    return {};
}

std::string Under(const std::string& folder, const char* name) { return folder.empty() ? folder : folder + "/" + name; }

} // namespace

std::string DataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string CacheFolder() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }
std::string CacheFilePath() { return Under(CacheFolder(), "library.sqlite"); }
std::string ScoresFilePath() { return Under(DataFolder(), "scores/songs.sqlite"); }

std::vector<std::string> LibraryRoots(const std::vector<std::string>& settingsFolders)
{
    std::vector<std::string> roots;
    auto add = [&](std::string folder) {
        // Trailing slashes go, so that /music and /music/ count as one root; the size check leaves
        // / itself whole.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        if (!folder.empty() && std::find(roots.begin(), roots.end(), folder) == roots.end())
            roots.push_back(std::move(folder));
    };
    // The game's own folder is always looked at, but a player who never made it is not told.
    if (const std::string own = Under(DataFolder(), "songs"); !own.empty() && platform::IsFolder(own))
        add(own);
    // These are not tested for existence, so a missing one still reaches the walk.
    for (const std::string& folder : settingsFolders)
        add(folder);
    return roots;
}

} // namespace library
