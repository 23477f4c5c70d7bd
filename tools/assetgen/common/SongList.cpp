/*
 * Reads the song table into a list, one entry per line in file order, splitting the fields at '|'.
 * A file that cannot be opened or a line with the wrong number of fields throws, so callers never
 * receive a partial list.
 */
#include "common/SongList.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

std::vector<SongEntry> ReadSongList(const std::filesystem::path& sourceDir)
{
    std::ifstream file(sourceDir / "songs.txt");
    if (!file)
        throw std::runtime_error("cannot open songs.txt");
    std::vector<SongEntry> songs;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        // No field is produced after a final '|', so a line whose last field is empty yields 10
        // fields and is refused.
        while (std::getline(stream, field, '|'))
            fields.push_back(field);
        if (fields.size() != 11)
            throw std::runtime_error("songs.txt: expected 11 fields in: " + line);
        SongEntry song;
        song.id = fields[0];
        song.title = fields[1];
        song.performer = fields[2];
        song.stage = fields[3];
        song.musicPath = fields[4];
        for (int d = 0; d < 3; ++d)
            song.chartPaths[d] = fields[5 + d];
        song.seconds = std::stoi(fields[8]);
        song.mood = fields[9];
        // Only the exact text "yes" counts; spaces around a field are not trimmed.
        song.quest = fields[10] == "yes";
        songs.push_back(song);
    }
    return songs;
}
