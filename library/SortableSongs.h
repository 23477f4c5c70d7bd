#pragma once
// One list of the library's songs made ready for the browser: each song's texts folded once
// (every text field in one string, searched as a whole, and where each field's sort key lies
// in it), the songs' order by any field with its sections, and the songs found by folder.
// Built off the main thread; immutable once built, so views on several threads share it.
#include "library/SongLibrary.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace library {

enum class SortField { Title, Artist, Album, Genre, Year, Charter, Length };
constexpr int kSortFieldCount = 7;
// "Title", "Artist", ...
const char* SortFieldName(SortField field);

// The songs in the order of one field, with a section for each run of songs that share a
// letter, a year or a length in minutes.
struct SongOrdering {
    SortField field = SortField::Title;
    std::vector<int> order;                // every song, sorted
    std::vector<int> sectionOf;            // per song, its section in sectionNames
    std::vector<std::string> sectionNames; // in order
};

class CSortableSongs {
public:
    // The keys of a song that previous holds too (same folder and title) are taken from it.
    CSortableSongs(std::shared_ptr<const SongList> songs, const CSortableSongs* previous);

    const SongList& Songs() const { return *songs; }
    // The folded texts of a song, its fields separated by spaces.
    const std::string& SearchText(int song) const { return keys[static_cast<size_t>(song)].folded; }
    // The index of the song in folder; -1 when none is.
    int SongOfFolder(std::string_view folder) const;
    // Ties break by title, then artist, then folder; a song without the field sorts last.
    // With byTitle, these songs' order by title, the ties are broken quicker.
    SongOrdering Order(SortField field, const SongOrdering* byTitle = nullptr) const;

private:
    struct Keys {
        std::string folded;
        std::array<uint16_t, kSortFieldCount> keyStart{}, keyLength{}; // Length has none
        // The first eight bytes of each key as one number (big-endian; Length: milliseconds),
        // so that most comparisons of a sort are one comparison of numbers.
        std::array<uint64_t, kSortFieldCount> keyPrefix{};
    };

    static Keys Prepare(const LibrarySong& song);
    // The first eight bytes of the key, all ones for a song without one (it sorts last).
    uint64_t Prefix(int song, SortField field) const;
    std::string_view Key(int song, SortField field) const;
    // The order of two songs' keys of field: < 0, 0 or > 0.
    int CompareKeys(int a, int b, SortField field) const;
    // Of two songs of the same key: by title, artist, folder.
    bool TieBefore(int a, int b) const;
    // "A".."Z", "#" for digits and signs, "Other" for other scripts; the year ("Unknown
    // year"); "3 min".
    std::string SectionOf(int song, SortField field) const;

    std::shared_ptr<const SongList> songs;
    std::vector<Keys> keys;
    std::vector<std::pair<uint64_t, int>> byFolder; // (hash of the folder, song), sorted
};

} // namespace library
