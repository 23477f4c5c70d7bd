#include "library/SongBrowserList.h"

#include "library/TextFolding.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace library {

namespace {

const std::string& FieldText(const LibrarySong& song, SortField field)
{
    const songs::SongSummary& s = song.summary;
    switch (field) {
    case SortField::Artist: return s.artist;
    case SortField::Album: return s.album;
    case SortField::Genre: return s.genre;
    case SortField::Year: return s.year;
    case SortField::Charter: return s.charter;
    default: return s.name;
    }
}

// Leading spaces and signs do not sort ("(Don't) Go" under D); digits do.
std::string SortKey(const std::string& text)
{
    std::string folded = FoldForSorting(text);
    size_t start = 0;
    while (start < folded.size() && static_cast<unsigned char>(folded[start]) < 0x80 &&
           !std::isalnum(static_cast<unsigned char>(folded[start])))
        ++start;
    return start == folded.size() ? folded : folded.substr(start);
}

// The four digits of a year written in any way ("1999", "'99 (1999)"), empty without.
std::string YearOf(const std::string& text)
{
    for (size_t i = 0; i + 4 <= text.size(); ++i)
        if (std::all_of(text.begin() + i, text.begin() + i + 4, [](char c) { return c >= '0' && c <= '9'; }))
            return text.substr(i, 4);
    return {};
}

std::vector<std::string> Words(const std::string& folded)
{
    std::vector<std::string> words;
    size_t start = 0;
    while (start < folded.size()) {
        const size_t end = std::min(folded.find(' ', start), folded.size());
        if (end > start)
            words.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

} // namespace

const char* SortFieldName(SortField field)
{
    static constexpr const char* kNames[kSortFieldCount] = {"Title", "Artist", "Album", "Genre", "Year", "Charter", "Length"};
    return kNames[static_cast<int>(field)];
}

std::string CSongBrowserList::SectionOf(const LibrarySong& song, SortField field)
{
    if (field == SortField::Year) {
        const std::string year = YearOf(song.summary.year);
        return year.empty() ? "Unknown year" : year;
    }
    if (field == SortField::Length)
        return std::to_string(static_cast<int>(song.summary.lengthSeconds / 60.0)) + " min";
    const std::string key = SortKey(FieldText(song, field));
    if (key.empty())
        return "#";
    const auto first = static_cast<unsigned char>(key[0]);
    if (first >= 'a' && first <= 'z')
        return std::string(1, static_cast<char>(first - 'a' + 'A'));
    return first < 0x80 ? "#" : "Other";
}

void CSongBrowserList::SetSongs(std::shared_ptr<const SongList> newSongs)
{
    const SongList& list = *newSongs;
    std::vector<Prepared> next(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        // A scan's lists mostly grow at the end: what was prepared for the same folder at the
        // same place is kept.
        if (i < songs->size() && (*songs)[i].folder == list[i].folder && (*songs)[i].summary.name == list[i].summary.name) {
            next[i] = std::move(prepared[i]);
            continue;
        }
        const LibrarySong& song = list[i];
        Prepared& p = next[i];
        for (int f = 0; f < kSortFieldCount; ++f) {
            const auto field = static_cast<SortField>(f);
            if (field == SortField::Year)
                p.keys[f] = YearOf(song.summary.year);
            else if (field == SortField::Length) {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%010d", static_cast<int>(song.summary.lengthSeconds * 1000.0));
                p.keys[f] = digits;
            } else
                p.keys[f] = SortKey(FieldText(song, field));
        }
        const songs::SongSummary& s = song.summary;
        p.searchText = FoldForSorting(s.name + ' ' + s.artist + ' ' + s.album + ' ' + s.genre + ' ' + s.charter + ' ' + s.year);
    }
    songs = std::move(newSongs);
    prepared = std::move(next);
    order.clear();
    Rebuild();
}

void CSongBrowserList::SetSort(SortField field)
{
    if (field == sort)
        return;
    sort = field;
    order.clear();
    Rebuild();
}

void CSongBrowserList::SetQuery(std::string newQuery)
{
    query = std::move(newQuery);
    Rebuild();
}

void CSongBrowserList::Rebuild()
{
    if (order.size() != songs->size()) {
        order.resize(songs->size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        const int field = static_cast<int>(sort);
        const int title = static_cast<int>(SortField::Title);
        const int artist = static_cast<int>(SortField::Artist);
        // A song without a year sorts after those with one.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const Prepared& pa = prepared[a];
            const Prepared& pb = prepared[b];
            if (pa.keys[field] != pb.keys[field]) {
                if (pa.keys[field].empty() || pb.keys[field].empty())
                    return pb.keys[field].empty();
                return pa.keys[field] < pb.keys[field];
            }
            if (pa.keys[title] != pb.keys[title])
                return pa.keys[title] < pb.keys[title];
            if (pa.keys[artist] != pb.keys[artist])
                return pa.keys[artist] < pb.keys[artist];
            return (*songs)[a].folder < (*songs)[b].folder;
        });
    }

    const std::vector<std::string> words = Words(FoldForSorting(query));
    rows.clear();
    sectionNames.clear();
    shownSongs = 0;
    for (const int song : order) {
        const std::string& text = prepared[song].searchText;
        if (!std::all_of(words.begin(), words.end(), [&](const std::string& w) { return text.find(w) != std::string::npos; }))
            continue;
        std::string section = SectionOf((*songs)[song], sort);
        if (sectionNames.empty() || sectionNames.back() != section) {
            sectionNames.push_back(std::move(section));
            rows.push_back({-1, static_cast<int>(sectionNames.size()) - 1});
        }
        rows.push_back({song, static_cast<int>(sectionNames.size()) - 1});
        ++shownSongs;
    }

    selectedRow = -1;
    for (size_t r = 0; r < rows.size() && !selectedFolder.empty(); ++r)
        if (rows[r].song >= 0 && (*songs)[rows[r].song].folder == selectedFolder)
            selectedRow = static_cast<int>(r);
    if (selectedRow < 0 && !rows.empty())
        selectedRow = 1; // the first song, under the first header
    if (selectedRow >= 0)
        selectedFolder = (*songs)[rows[selectedRow].song].folder;
}

const LibrarySong* CSongBrowserList::SelectedSong() const
{
    return selectedRow >= 0 ? &(*songs)[rows[selectedRow].song] : nullptr;
}

void CSongBrowserList::SelectSong(int row)
{
    selectedRow = row;
    selectedFolder = (*songs)[rows[row].song].folder;
}

void CSongBrowserList::Move(int steps)
{
    if (selectedRow < 0)
        return;
    int row = selectedRow;
    const int direction = steps > 0 ? 1 : -1;
    for (int left = std::abs(steps); left > 0;) {
        int next = row + direction;
        while (next >= 0 && next < static_cast<int>(rows.size()) && rows[next].song < 0)
            next += direction;
        if (next < 0 || next >= static_cast<int>(rows.size()))
            break;
        row = next;
        --left;
    }
    SelectSong(row);
}

void CSongBrowserList::JumpSection(int direction)
{
    if (selectedRow < 0)
        return;
    const int section = rows[selectedRow].section;
    int target = section + (direction > 0 ? 1 : -1);
    if (direction < 0 && rows[selectedRow - 1].song >= 0)
        target = section; // inside a section: to its first song first
    if (target < 0 || target >= static_cast<int>(sectionNames.size()))
        return;
    for (size_t r = 0; r < rows.size(); ++r)
        if (rows[r].song < 0 && rows[r].section == target) {
            SelectSong(static_cast<int>(r) + 1);
            return;
        }
}

} // namespace library
