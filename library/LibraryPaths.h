#pragma once
// Where the song library lives: the folders it scans, the cache of what a scan found, and the
// per-song scores. Empty paths when neither the XDG variable nor HOME is set.
#include <string>
#include <vector>

namespace library {

// $XDG_DATA_HOME/bardwyn, else $HOME/.local/share/bardwyn.
std::string DataFolder();
// $XDG_CACHE_HOME/bardwyn, else $HOME/.cache/bardwyn.
std::string CacheFolder();

// The file of the song cache (under CacheFolder) and of the song scores (DataFolder/scores).
std::string CacheFilePath();
std::string ScoresFilePath();

// The folders a scan walks: DataFolder()/songs (when it exists), then the settings' folders
// (the command line's among them); each once (the first time it is named), in that order.
std::vector<std::string> LibraryRoots(const std::vector<std::string>& settingsFolders);

} // namespace library
