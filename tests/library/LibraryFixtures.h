#pragma once
// Generated song libraries for the library tests and benchmarks: song folders with a song.ini,
// a small notes.chart and 1 KB of "audio", nested as the caller names them, under a temporary
// folder removed at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace librarytest {

struct FolderSong {
    std::string name = "Song";
    std::string artist = "Artist";
    std::string album = "Album";
    std::string genre = "Rock";
    std::string year = "2001";
    std::string charter = "Charter";
    int expertNotes = 4; // gems on Expert (Easy always has 1)
    std::string extraIni; // more song.ini lines
};

inline FolderSong Named(std::string name)
{
    FolderSong song;
    song.name = std::move(name);
    return song;
}

inline void WriteText(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ChartWith(int expertNotes)
{
    std::string chart = "[Song]\n{\n  Resolution = 192\n}\n[SyncTrack]\n{\n  0 = B 120000\n}\n";
    chart += "[EasySingle]\n{\n  0 = N 0 0\n}\n[ExpertSingle]\n{\n";
    for (int i = 0; i < expertNotes; ++i)
        chart += "  " + std::to_string(192 * i) + " = N " + std::to_string(i % 5) + " 0\n";
    return chart + "}\n";
}

inline void WriteSongFolder(const std::filesystem::path& folder, const FolderSong& song)
{
    std::filesystem::create_directories(folder);
    WriteText(folder / "song.ini", "[song]\nname = " + song.name + "\nartist = " + song.artist + "\nalbum = " +
                                       song.album + "\ngenre = " + song.genre + "\nyear = " + song.year +
                                       "\ncharter = " + song.charter + "\n" + song.extraIni);
    WriteText(folder / "notes.chart", ChartWith(song.expertNotes));
    WriteText(folder / "song.ogg", std::string(1024, 'a'));
}

// A temporary folder, removed with everything in it when the object goes.
class CTempFolder {
public:
    CTempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bardwyn-library-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~CTempFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;
    std::filesystem::path path;
};

} // namespace librarytest
