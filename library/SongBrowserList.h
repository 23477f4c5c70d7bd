#pragma once
// What the song browser lists: the library's songs sorted by one field with a header row for
// each section (a letter, a year, a length in minutes), narrowed by a typed search, and the
// selection, which stays on its song when the list changes under it.
//
// Built here, each change is done when its call returns. Built in the background, a change
// is asked of a worker thread and the list shows what it showed before until Update() takes
// up the new view, so no frame waits for a sort of 50,000 songs.
#include "library/BackgroundViewBuilder.h"
#include "library/SongBrowserView.h"

#include <memory>
#include <string>
#include <vector>

namespace library {

class CSongBrowserList {
public:
    enum class Building { Here, InBackground };
    explicit CSongBrowserList(Building building = Building::Here);

    // A new list of songs (the scan's latest); the selection stays on its song while it is
    // there, or on the first song while the player has not moved it.
    void SetSongs(std::shared_ptr<const SongList> songs);
    void SetSort(SortField field);
    // Words that every shown song holds somewhere in its title, artist, album, genre, charter
    // or year, in any case and with or without accents.
    void SetQuery(std::string query);
    // Takes up the newest view built in the background (once a frame).
    void Update();
    // The rows shown answer the last songs, sort and query given.
    bool Settled() const { return view->serial == asked.serial; }
    // Waits for the view of the last change and takes it up.
    void WaitSettled();

    // The sort and query asked for last (the rows may show the ones before until Settled).
    SortField Sort() const { return asked.sort; }
    const std::string& Query() const { return asked.query; }
    // The sort the rows show.
    SortField ShownSort() const { return view->ordering->field; }

    const SongList& Songs() const { return view->songs->Songs(); }
    const std::vector<BrowserRow>& Rows() const { return view->rows; }
    // Every section of the sorted list (rows name the ones that have songs shown).
    const std::vector<std::string>& SectionNames() const { return view->ordering->sectionNames; }
    // The number of songs shown (rows less headers).
    int ShownSongs() const { return static_cast<int>(view->shown.size()); }

    // The selected row (always a song's), -1 when no song is shown.
    int SelectedRow() const { return selectedRow; }
    const LibrarySong* SelectedSong() const;
    // Moves the selection by steps songs, stopping at the ends.
    void Move(int steps);
    // To the first song of the next (direction 1) or previous (-1) section; from a song inside
    // a section, -1 goes to its section's first song first.
    void JumpSection(int direction);

private:
    void Ask(std::shared_ptr<const SongList> songs);
    void Show(std::shared_ptr<const BrowserView> next);
    void SelectRow(int row);

    ViewRequest asked; // songs left null: the builder holds them
    std::unique_ptr<CViewBuilder> builder;               // building here
    std::unique_ptr<CBackgroundViewBuilder> background;  // building in the background
    std::shared_ptr<const BrowserView> view = EmptyView();
    int selectedRow = -1;
    int selectedSong = -1;
    bool moved = false; // the player moved the selection
};

} // namespace library
