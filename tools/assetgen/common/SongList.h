#pragma once
// The song table of data-src/songs.txt, shared by the music renderer and the level lists.
#include <filesystem>
#include <string>
#include <vector>

struct SongEntry {
    std::string id;
    std::string title;
    std::string performer;
    std::string stage; // "Tavern", "Forest" or "Volcano"
    std::string musicPath;
    std::string chartPaths[3]; // easy, medium, hard
    int seconds = 0;
    std::string mood;
    bool quest = false;
};

// Reads the table; throws std::runtime_error on a malformed line.
std::vector<SongEntry> ReadSongList(const std::filesystem::path& sourceDir);
