/*
 * Turns a song list into sort keys once, so that ordering by another field needs no new folding.
 * The constructor takes keys over from the previous list or has Prepare fold the texts, then
 * builds a hash index of the folders. Order sorts small entries by an eight-byte number first and
 * goes to the full keys on a tie, then walks the result to cut it into sections. Songs are named
 * throughout by their index in the list, so an ordering fits only the list it was made from.
 */
#include "library/SortableSongs.h"

#include "library/TextFolding.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <functional>

namespace library {

namespace {

// Prepare joins the folded texts in this order. Length is absent because it sorts by number.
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
        // Takes the first four digits in a row: "'99 (1999)" gives start 5, length 4. Adding to i
        // instead of subtracting from the size keeps texts under four bytes from wrapping around.
        for (size_t i = 0; i + 4 <= folded.size(); ++i)
            if (std::all_of(folded.begin() + i, folded.begin() + i + 4, [](char c) { return c >= '0' && c <= '9'; }))
                return {i, 4};
        return {0, 0};
    }
    size_t start = 0;
    // Bytes from 0x80 up belong to letters of other scripts or to other non-ASCII characters and
    // end the skipping. "(don't) go" gives start 1, length 9.
    while (start < folded.size() && static_cast<unsigned char>(folded[start]) < 0x80 &&
           !std::isalnum(static_cast<unsigned char>(folded[start])))
        ++start;
    // A text of nothing but signs, such as "!!!", keeps them all as its key, so it does not count
    // as a missing field.
    return start == folded.size() ? std::pair<size_t, size_t>{0, folded.size()} : std::pair{start, folded.size() - start};
}

uint64_t FolderHash(std::string_view folder) { return std::hash<std::string_view>()(folder); }

bool SameSong(const LibrarySong& a, const LibrarySong& b) { return a.folder == b.folder && a.summary.name == b.summary.name; }

} // namespace

const char* SortFieldName(SortField field)
{
    // In the order of the enum, whose value is the index.
    static constexpr const char* kNames[kSortFieldCount] = {"Title", "Artist", "Album", "Genre", "Year", "Charter", "Length"};
    return kNames[static_cast<int>(field)];
}

// A null list becomes an empty one, so songs can be dereferenced everywhere. Without previous,
// every song is prepared anew.
CSortableSongs::CSortableSongs(std::shared_ptr<const SongList> list, const CSortableSongs* previous)
    : songs(list ? std::move(list) : std::make_shared<const SongList>())
{
    const SongList& all = *songs;
    keys.resize(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        // A scan's lists mostly grow at the end, so the same song is mostly at the same place.
        int known = -1;
        if (previous) {
            const SongList& before = *previous->songs;
            known = i < before.size() && SameSong(before[i], all[i]) ? static_cast<int>(i) : previous->SongOfFolder(all[i].folder);
            // The lookup by folder does not compare titles, so a song renamed in its folder is
            // caught here and prepared again.
            if (known >= 0 && !SameSong(before[static_cast<size_t>(known)], all[i]))
                known = -1;
        }
        keys[i] = known >= 0 ? previous->keys[static_cast<size_t>(known)] : Prepare(all[i]);
    }
    byFolder.resize(all.size());
    for (size_t i = 0; i < all.size(); ++i)
        byFolder[i] = {FolderHash(all[i].folder), static_cast<int>(i)};
    std::sort(byFolder.begin(), byFolder.end());
}

// Pairs sort by hash, then index, so INT_MIN lands on the first entry of this hash. The loop goes
// on over other folders with the same hash, and of several songs in one folder the lowest index is
// returned.
int CSortableSongs::SongOfFolder(std::string_view folder) const
{
    const uint64_t hash = FolderHash(folder);
    for (auto at = std::lower_bound(byFolder.begin(), byFolder.end(), std::pair<uint64_t, int>{hash, INT_MIN});
         at != byFolder.end() && at->first == hash; ++at)
        if ((*songs)[static_cast<size_t>(at->second)].folder == folder)
            return at->second;
    return -1;
}

CSortableSongs::Keys CSortableSongs::Prepare(const LibrarySong& song)
{
    Keys p;
    for (const SortField field : kTextFields) {
        const std::string folded = FoldForSorting(FieldText(song, field));
        // The key's place is relative to this field; adding the length of the text joined so far
        // makes it a place in the whole string. After the title "(don't) go" and its space, the
        // artist starts at 11.
        const auto [start, length] = KeyIn(folded, field);
        // Fields are kept within 16-bit offsets: a longer text sorts by its first part.
        const size_t offset = std::min<size_t>(p.folded.size() + start, 0xFFFF);
        // A field that starts beyond 0xFFFF gets length 0 and so sorts like a missing one.
        p.keyStart[static_cast<int>(field)] = static_cast<uint16_t>(offset);
        p.keyLength[static_cast<int>(field)] = static_cast<uint16_t>(std::min<size_t>(length, 0xFFFF - offset));
        p.folded += folded;
        p.folded += ' ';
    }
    for (const SortField field : kTextFields) {
        const int f = static_cast<int>(field);
        const std::string_view key = std::string_view(p.folded).substr(p.keyStart[f], p.keyLength[f]);
        // "abc" becomes 0x6162630000000000: the zeros at the end put a short key before a longer
        // one that begins with it.
        for (size_t i = 0; i < 8; ++i)
            p.keyPrefix[f] = (p.keyPrefix[f] << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    }
    // 205.5 seconds become 205500; a negative length counts as 0.
    p.keyPrefix[static_cast<int>(SortField::Length)] = static_cast<uint64_t>(std::max(0.0, song.summary.lengthSeconds * 1000.0));
    p.folded.shrink_to_fit();
    return p;
}

// The view points into this object's keys and must not outlive it.
std::string_view CSortableSongs::Key(int song, SortField field) const
{
    const Keys& p = keys[static_cast<size_t>(song)];
    const int f = static_cast<int>(field);
    return std::string_view(p.folded).substr(p.keyStart[f], p.keyLength[f]);
}

uint64_t CSortableSongs::Prefix(int song, SortField field) const
{
    const Keys& k = keys[static_cast<size_t>(song)];
    const int f = static_cast<int>(field);
    // 0xFF never starts a byte of UTF-8, so no key's prefix is all ones.
    return field != SortField::Length && k.keyLength[f] == 0 ? UINT64_MAX : k.keyPrefix[f];
}

// Text is compared by unsigned bytes, the same order the big-endian prefixes give. Order depends
// on both agreeing.
int CSortableSongs::CompareKeys(int a, int b, SortField field) const
{
    if (field == SortField::Length) {
        const double la = (*songs)[a].summary.lengthSeconds, lb = (*songs)[b].summary.lengthSeconds;
        return la < lb ? -1 : la > lb ? 1 : 0;
    }
    const std::string_view ka = Key(a, field), kb = Key(b, field);
    if (ka.empty() != kb.empty()) // a song without a year (or the field) sorts last
        return ka.empty() ? 1 : -1;
    return ka.compare(kb);
}

// The folder decides last, so songs in different folders have one fixed order whatever order the
// list came in.
bool CSortableSongs::TieBefore(int a, int b) const
{
    for (const SortField tie : {SortField::Title, SortField::Artist})
        if (const int order = CompareKeys(a, b, tie); order != 0)
            return order < 0;
    return (*songs)[a].folder < (*songs)[b].folder;
}

std::string CSortableSongs::SectionOf(int song, SortField field) const
{
    // Whole minutes, rounded down: 205.5 seconds fall under "3 min".
    if (field == SortField::Length)
        return std::to_string(static_cast<int>((*songs)[song].summary.lengthSeconds / 60.0)) + " min";
    const std::string_view key = Key(song, field);
    if (field == SortField::Year)
        return key.empty() ? "Unknown year" : std::string(key);
    if (key.empty())
        return "#";
    const auto first = static_cast<unsigned char>(key[0]);
    if (first >= 'a' && first <= 'z')
        return std::string(1, static_cast<char>(first - 'a' + 'A'));
    // Accented Latin letters were folded to plain ones before, so they are under "A" to "Z" and
    // not here.
    return first < 0x80 ? "#" : "Other";
}

SongOrdering CSortableSongs::Order(SortField field, const SongOrdering* byTitle) const
{
    SongOrdering ordering;
    ordering.field = field;
    // Ties break as the title order has it: with that order at hand, by a song's place in it.
    std::vector<int> titleRank;
    // An order of another size cannot belong to this list and is ignored; one of the same size is
    // taken on trust to be this list's title order.
    if (byTitle && field != SortField::Title && byTitle->order.size() == songs->size()) {
        titleRank.resize(songs->size());
        for (size_t i = 0; i < titleRank.size(); ++i)
            titleRank[static_cast<size_t>(byTitle->order[i])] = static_cast<int>(i);
    }
    // The prefixes side by side: most comparisons then touch neither the songs nor their texts.
    struct Entry {
        uint64_t prefix;
        int rank;
        int song;
        bool whole; // the key is all in the prefix
    };
    const int f = static_cast<int>(field);
    std::vector<Entry> sorting(songs->size());
    // A key of up to eight bytes is whole. Lengths never are, since two of them can differ by less
    // than the millisecond their prefix holds.
    for (size_t i = 0; i < sorting.size(); ++i)
        sorting[i] = {Prefix(static_cast<int>(i), field), titleRank.empty() ? 0 : titleRank[i], static_cast<int>(i),
                      field != SortField::Length && keys[i].keyLength[f] <= 8};
    std::sort(sorting.begin(), sorting.end(), [&](const Entry& a, const Entry& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (a.whole != b.whole) // of the same first eight bytes, a longer key sorts after
            return a.whole;
        // Whole keys with equal prefixes count as equal and go straight to the tie break.
        if (!a.whole)
            if (const int order = CompareKeys(a.song, b.song, field); order != 0)
                return order < 0;
        // Both ways give the same order, as the title order itself breaks ties by artist and
        // folder; the rank just saves comparing texts.
        return titleRank.empty() ? TieBefore(a.song, b.song) : a.rank < b.rank;
    });
    ordering.order.resize(sorting.size());
    for (size_t i = 0; i < sorting.size(); ++i)
        ordering.order[i] = sorting[i].song;
    ordering.sectionOf.assign(songs->size(), 0);
    // Only the section before is compared, so a name can come twice: artists "2x", "abba" and none
    // give "#", "A", "#".
    for (const int song : ordering.order) {
        std::string section = SectionOf(song, field);
        if (ordering.sectionNames.empty() || ordering.sectionNames.back() != section)
            ordering.sectionNames.push_back(std::move(section));
        // Indexed by song, not by place in the order.
        ordering.sectionOf[static_cast<size_t>(song)] = static_cast<int>(ordering.sectionNames.size()) - 1;
    }
    return ordering;
}

} // namespace library
