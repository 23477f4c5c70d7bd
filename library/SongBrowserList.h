#pragma once
// What the song browser lists: the library's songs sorted by one field with a header row for
// each section (a letter, a year, a length in minutes), narrowed by a typed search, and the
// selection, which stays on its song when the list changes under it.
#include "library/SongLibrary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace library {

enum class SortField { Title, Artist, Album, Genre, Year, Charter, Length };
constexpr int kSortFieldCount = 7;
// "Title", "Artist", ...
const char* SortFieldName(SortField field);

struct BrowserRow {
    int song = -1;   // index into Songs(); -1 for a section header
    int section = 0; // index into SectionNames()
};

class CSongBrowserList {
public:
    // A new list of songs (the scan's latest); the selection stays on its song while it is there.
    void SetSongs(std::shared_ptr<const SongList> songs);
    void SetSort(SortField field);
    // Words that every shown song holds somewhere in its title, artist, album, genre, charter
    // or year, in any case and with or without accents.
    void SetQuery(std::string query);

    SortField Sort() const { return sort; }
    const std::string& Query() const { return query; }
    const SongList& Songs() const { return *songs; }
    const std::vector<BrowserRow>& Rows() const { return rows; }
    // Every section of the sorted list (rows name the ones that have songs shown).
    const std::vector<std::string>& SectionNames() const { return sectionNames; }
    // The number of songs shown (rows less headers).
    int ShownSongs() const { return shownSongs; }

    // The selected row (always a song's), -1 when no song is shown.
    int SelectedRow() const { return selectedRow; }
    const LibrarySong* SelectedSong() const;
    // Moves the selection by steps songs, stopping at the ends.
    void Move(int steps);
    // To the first song of the next (direction 1) or previous (-1) section; from a song inside
    // a section, -1 goes to its section's first song first.
    void JumpSection(int direction);

private:
    // A song's texts folded once: every text field in one string (searched as a whole), and
    // where each field's sort key lies in it.
    struct Prepared {
        std::string folded;
        std::array<uint16_t, kSortFieldCount> keyStart{}, keyLength{}; // Length has none
        // The first eight bytes of each key as one number (big-endian; Length: milliseconds),
        // so that most comparisons of a sort are one comparison of numbers.
        std::array<uint64_t, kSortFieldCount> keyPrefix{};
    };

    static Prepared Prepare(const LibrarySong& song);
    std::string_view Key(int song, SortField field) const;
    bool Before(int a, int b) const;
    // The section of a song in the current sort: "A".."Z", "#" for digits and signs, "Other"
    // for other scripts; the year ("Unknown year"); "3 min".
    std::string SectionOf(int song) const;
    void Resort();
    // narrowing: the query only grew, so only the songs shown now are looked at.
    void Filter(bool narrowing);
    void SelectSong(int row);

    std::shared_ptr<const SongList> songs = std::make_shared<SongList>();
    std::vector<Prepared> prepared;
    SortField sort = SortField::Title;
    std::string query;
    std::string foldedQuery;
    std::vector<int> order;        // every song, sorted
    std::vector<int> sectionOf;    // per song, its section in sectionNames
    std::vector<int> shown;        // the songs that hold the query, in order
    std::vector<BrowserRow> rows;
    std::vector<std::string> sectionNames;
    int shownSongs = 0;
    int selectedRow = -1;
    int selectedSong = -1;
};

} // namespace library
