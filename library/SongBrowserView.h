#pragma once
// What the song browser shows for one choice of songs, sort and query: the rows (a header for
// each section, then its songs that hold every word of the query). Views are built from the
// newest request and are immutable, so a worker thread builds the next while the main thread
// draws the last.
#include "library/SortableSongs.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace library {

struct BrowserRow {
    int song = -1;   // index into the songs; -1 for a section header
    int section = 0; // index into the ordering's sectionNames
};

struct ViewRequest {
    std::shared_ptr<const SongList> songs; // null: the songs of the request before
    SortField sort = SortField::Title;
    // Words that every shown song holds somewhere in its title, artist, album, genre, charter
    // or year, in any case and with or without accents.
    std::string query;
    uint64_t serial = 0; // the view built answers this request
};

struct BrowserView {
    uint64_t serial = 0;
    std::shared_ptr<const CSortableSongs> songs;
    std::shared_ptr<const SongOrdering> ordering;
    std::string foldedQuery;
    std::vector<int> shown; // the songs that hold the query, in order
    std::vector<BrowserRow> rows;
};

// Builds views, keeping what a next view can use: the sortable songs while the list is the
// same, each field's ordering once sorted, and the last view's songs for a query that grows.
class CViewBuilder {
public:
    CViewBuilder();
    std::shared_ptr<const BrowserView> Build(const ViewRequest& request);
    // Sorts the songs by one field not sorted yet, so that choosing it later is quick; false
    // when every field is sorted.
    bool SortAhead();

private:
    // Sorted once for the songs (the title order first: the others break ties by it).
    const std::shared_ptr<const SongOrdering>& OrderingBy(SortField field);

    std::shared_ptr<const CSortableSongs> songs;
    std::array<std::shared_ptr<const SongOrdering>, kSortFieldCount> orderings;
    std::shared_ptr<const BrowserView> last;
};

// An empty view: no songs, no rows.
std::shared_ptr<const BrowserView> EmptyView();

} // namespace library
