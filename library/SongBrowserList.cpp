/*
 * Turns each change of songs, sort or query into a numbered request, and puts the selection back
 * in place whenever a built view arrives. A request goes to one of two builders, of which the
 * constructor makes just one: built here, the view is shown before the call returns; in the
 * background, it waits for Update. The list is settled once the shown view carries the serial
 * asked for last.
 */
#include "library/SongBrowserList.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace library {

CSongBrowserList::CSongBrowserList(Building building)
{
    if (building == Building::InBackground)
        background = std::make_unique<CBackgroundViewBuilder>();
    else
        builder = std::make_unique<CViewBuilder>();
}

void CSongBrowserList::SetSongs(std::shared_ptr<const SongList> songs) { Ask(std::move(songs)); }

void CSongBrowserList::SetSort(SortField field)
{
    if (field == asked.sort)
        return;
    asked.sort = field;
    Ask(nullptr);
}

void CSongBrowserList::SetQuery(std::string query)
{
    asked.query = std::move(query);
    Ask(nullptr);
}

// Null songs mean the builder goes on with those it has. The list goes into the copy only, so
// asked never holds one.
void CSongBrowserList::Ask(std::shared_ptr<const SongList> songs)
{
    ++asked.serial;
    ViewRequest request = asked;
    request.songs = std::move(songs);
    if (background)
        background->Request(std::move(request));
    else
        Show(builder->Build(request));
}

void CSongBrowserList::Update()
{
    if (background)
        if (std::shared_ptr<const BrowserView> built = background->TakeBuilt())
            Show(std::move(built));
}

void CSongBrowserList::WaitSettled()
{
    if (!background)
        return;
    background->WaitBuilt();
    Update();
}

void CSongBrowserList::Show(std::shared_ptr<const BrowserView> next)
{
    // The selected song in the new view's songs: the same index while the list is the same.
    int song = selectedSong;
    // Another song list means other indices, so the song is looked up by its folder. This needs
    // the old view and so comes before the exchange below. An unmoved selection gives -1 and lands
    // on the first song.
    if (next->songs != view->songs)
        song = moved && song >= 0 ? next->songs->SongOfFolder(view->songs->Songs()[static_cast<size_t>(song)].folder) : -1;
    std::shared_ptr<const void> shownBefore = std::exchange(view, std::move(next));
    if (background)
        background->Release(std::move(shownBefore));
    const std::vector<BrowserRow>& rows = view->rows;
    const auto row = std::find_if(rows.begin(), rows.end(), [&](const BrowserRow& r) { return song >= 0 && r.song == song; });
    if (row != rows.end())
        SelectRow(static_cast<int>(row - rows.begin()));
    else if (!rows.empty())
        SelectRow(1); // the first song, under the first header
    else
        selectedRow = selectedSong = -1;
}

const LibrarySong* CSongBrowserList::SelectedSong() const { return selectedSong >= 0 ? &Songs()[static_cast<size_t>(selectedSong)] : nullptr; }

void CSongBrowserList::SelectRow(int row)
{
    selectedRow = row;
    selectedSong = view->rows[static_cast<size_t>(row)].song;
}

// Headers are passed over without counting as a step: with rows header, song, song, header, song,
// one step down from row 2 lands on row 4. Past either end the selection stays on the last song
// reached.
void CSongBrowserList::Move(int steps)
{
    if (selectedRow < 0)
        return;
    moved = true;
    const std::vector<BrowserRow>& rows = view->rows;
    int row = selectedRow;
    const int direction = steps > 0 ? 1 : -1;
    for (int left = std::abs(steps); left > 0;) {
        int next = row + direction;
        while (next >= 0 && next < static_cast<int>(rows.size()) && rows[static_cast<size_t>(next)].song < 0)
            next += direction;
        if (next < 0 || next >= static_cast<int>(rows.size()))
            break;
        row = next;
        --left;
    }
    SelectRow(row);
}

void CSongBrowserList::JumpSection(int direction)
{
    if (selectedRow < 0)
        return;
    moved = true;
    const std::vector<BrowserRow>& rows = view->rows;
    // The selected row is a song's and row 0 is a header, so this search upwards ends inside the
    // rows.
    int header = selectedRow - 1;
    while (rows[static_cast<size_t>(header)].song >= 0)
        --header;
    if (direction < 0 && selectedRow > header + 1) { // inside a section: to its first song first
        SelectRow(header + 1);
        return;
    }
    const int count = static_cast<int>(rows.size());
    // With headers at rows 0 and 3, going back from row 5 selects row 4 above, and from row 4 this
    // loop finds header 0 and selects row 1. With no further section the selection stays.
    for (int r = direction > 0 ? selectedRow + 1 : header - 1; r >= 0 && r < count; r += direction > 0 ? 1 : -1)
        if (rows[static_cast<size_t>(r)].song < 0) {
            SelectRow(r + 1);
            return;
        }
}

} // namespace library
