#include "library/SongBrowserList.h"

#include "library/TextFolding.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace library {

namespace {

constexpr SortField kTextFields[] = {SortField::Title, SortField::Artist, SortField::Album,
                                     SortField::Genre, SortField::Year,   SortField::Charter};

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

// Where the sort key lies in a folded field: leading spaces and signs do not sort ("(Don't) Go"
// under D), digits do; a year is its four digits ("'99 (1999)"), none without.
std::pair<size_t, size_t> KeyIn(std::string_view folded, SortField field)
{
    if (field == SortField::Year) {
        for (size_t i = 0; i + 4 <= folded.size(); ++i)
            if (std::all_of(folded.begin() + i, folded.begin() + i + 4, [](char c) { return c >= '0' && c <= '9'; }))
                return {i, 4};
        return {0, 0};
    }
    size_t start = 0;
    while (start < folded.size() && static_cast<unsigned char>(folded[start]) < 0x80 &&
           !std::isalnum(static_cast<unsigned char>(folded[start])))
        ++start;
    return start == folded.size() ? std::pair<size_t, size_t>{0, folded.size()} : std::pair{start, folded.size() - start};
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

CSongBrowserList::Prepared CSongBrowserList::Prepare(const LibrarySong& song)
{
    Prepared p;
    for (const SortField field : kTextFields) {
        const std::string folded = FoldForSorting(FieldText(song, field));
        const auto [start, length] = KeyIn(folded, field);
        // Fields are kept within 16-bit offsets: a longer text sorts by its first part.
        const size_t offset = std::min<size_t>(p.folded.size() + start, 0xFFFF);
        p.keyStart[static_cast<int>(field)] = static_cast<uint16_t>(offset);
        p.keyLength[static_cast<int>(field)] = static_cast<uint16_t>(std::min<size_t>(length, 0xFFFF - offset));
        p.folded += folded;
        p.folded += ' ';
    }
    for (const SortField field : kTextFields) {
        const int f = static_cast<int>(field);
        const std::string_view key = std::string_view(p.folded).substr(p.keyStart[f], p.keyLength[f]);
        for (size_t i = 0; i < 8; ++i)
            p.keyPrefix[f] = (p.keyPrefix[f] << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    }
    p.keyPrefix[static_cast<int>(SortField::Length)] = static_cast<uint64_t>(std::max(0.0, song.summary.lengthSeconds * 1000.0));
    return p;
}

std::string_view CSongBrowserList::Key(int song, SortField field) const
{
    const Prepared& p = prepared[static_cast<size_t>(song)];
    const int f = static_cast<int>(field);
    return std::string_view(p.folded).substr(p.keyStart[f], p.keyLength[f]);
}

bool CSongBrowserList::Before(int a, int b) const
{
    const int field = static_cast<int>(sort);
    const Prepared& pa = prepared[static_cast<size_t>(a)];
    const Prepared& pb = prepared[static_cast<size_t>(b)];
    if (pa.keyPrefix[field] != pb.keyPrefix[field] && pa.keyLength[field] > 0 && pb.keyLength[field] > 0)
        return pa.keyPrefix[field] < pb.keyPrefix[field];
    if (sort == SortField::Length) {
        const double la = (*songs)[a].summary.lengthSeconds, lb = (*songs)[b].summary.lengthSeconds;
        if (la != lb)
            return la < lb;
    } else {
        const std::string_view ka = Key(a, sort), kb = Key(b, sort);
        if (ka != kb) {
            if (ka.empty() || kb.empty()) // a song without a year (or the field) sorts last
                return kb.empty();
            return ka < kb;
        }
    }
    for (const SortField tie : {SortField::Title, SortField::Artist})
        if (const std::string_view ka = Key(a, tie), kb = Key(b, tie); ka != kb)
            return ka < kb;
    return (*songs)[a].folder < (*songs)[b].folder;
}

std::string CSongBrowserList::SectionOf(int song) const
{
    if (sort == SortField::Length)
        return std::to_string(static_cast<int>((*songs)[song].summary.lengthSeconds / 60.0)) + " min";
    const std::string_view key = Key(song, sort);
    if (sort == SortField::Year)
        return key.empty() ? "Unknown year" : std::string(key);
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
    const std::string selectedFolder = selectedSong >= 0 ? (*songs)[selectedSong].folder : std::string();
    std::vector<Prepared> next(list.size());
    selectedSong = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        // A scan's lists mostly grow at the end: what was prepared for the same song at the
        // same place is kept.
        const bool same = i < songs->size() && (*songs)[i].folder == list[i].folder && (*songs)[i].summary.name == list[i].summary.name;
        next[i] = same ? std::move(prepared[i]) : Prepare(list[i]);
        if (selectedSong < 0 && !selectedFolder.empty() && list[i].folder == selectedFolder)
            selectedSong = static_cast<int>(i);
    }
    songs = std::move(newSongs);
    prepared = std::move(next);
    Resort();
}

void CSongBrowserList::SetSort(SortField field)
{
    if (field == sort)
        return;
    sort = field;
    Resort();
}

void CSongBrowserList::SetQuery(std::string newQuery)
{
    std::string folded = FoldForSorting(newQuery);
    const bool narrowing = folded.rfind(foldedQuery, 0) == 0;
    query = std::move(newQuery);
    foldedQuery = std::move(folded);
    Filter(narrowing);
}

void CSongBrowserList::Resort()
{
    order.resize(songs->size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return Before(a, b); });
    sectionNames.clear();
    sectionOf.assign(songs->size(), 0);
    for (const int song : order) {
        std::string section = SectionOf(song);
        if (sectionNames.empty() || sectionNames.back() != section)
            sectionNames.push_back(std::move(section));
        sectionOf[static_cast<size_t>(song)] = static_cast<int>(sectionNames.size()) - 1;
    }
    Filter(false);
}

void CSongBrowserList::Filter(bool narrowing)
{
    const std::vector<std::string> words = Words(foldedQuery);
    std::vector<int> next;
    next.reserve(narrowing ? shown.size() : order.size());
    for (const int song : narrowing ? shown : order) {
        const std::string& text = prepared[static_cast<size_t>(song)].folded;
        if (std::all_of(words.begin(), words.end(), [&](const std::string& w) { return text.find(w) != std::string::npos; }))
            next.push_back(song);
    }
    shown = std::move(next);

    rows.clear();
    rows.reserve(shown.size() + sectionNames.size());
    selectedRow = -1;
    for (const int song : shown) {
        const int section = sectionOf[static_cast<size_t>(song)];
        if (rows.empty() || rows.back().section != section)
            rows.push_back({-1, section});
        if (song == selectedSong)
            selectedRow = static_cast<int>(rows.size());
        rows.push_back({song, section});
    }
    shownSongs = static_cast<int>(shown.size());
    if (selectedRow < 0 && !rows.empty())
        selectedRow = 1; // the first song, under the first header
    selectedSong = selectedRow >= 0 ? rows[static_cast<size_t>(selectedRow)].song : -1;
}

const LibrarySong* CSongBrowserList::SelectedSong() const { return selectedSong >= 0 ? &(*songs)[selectedSong] : nullptr; }

void CSongBrowserList::SelectSong(int row)
{
    selectedRow = row;
    selectedSong = rows[static_cast<size_t>(row)].song;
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
    int header = selectedRow - 1;
    while (rows[static_cast<size_t>(header)].song >= 0)
        --header;
    if (direction < 0 && selectedRow > header + 1) { // inside a section: to its first song first
        SelectSong(header + 1);
        return;
    }
    const int count = static_cast<int>(rows.size());
    for (int r = direction > 0 ? selectedRow + 1 : header - 1; r >= 0 && r < count; r += direction > 0 ? 1 : -1)
        if (rows[static_cast<size_t>(r)].song < 0) {
            SelectSong(r + 1);
            return;
        }
}

} // namespace library
