// The browser's list: sorting (accents, case, signs), section headers, typed search, section
// jumps and the selection while the scan's list grows.
#include "library/SongBrowserList.h"
#include "library/TextFolding.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace {

using library::CSongBrowserList;
using library::LibrarySong;
using library::SortField;

LibrarySong Song(std::string name, std::string artist, std::string year = "2000", double seconds = 200)
{
    LibrarySong song;
    // Built before name and artist are moved from. The folder is what tells songs apart later, so
    // two songs with the same name and artist would share one.
    song.folder = "/songs/" + name + " - " + artist;
    song.summary.name = std::move(name);
    song.summary.artist = std::move(artist);
    song.summary.year = std::move(year);
    song.summary.lengthSeconds = seconds;
    return song;
}

std::shared_ptr<const library::SongList> Library()
{
    // Eight songs, in no useful order, that cover accents, mixed case, a leading sign, a digit,
    // Cyrillic and one missing year. Songs given no length get 200 seconds. Each call makes a new
    // list with equal contents.
    return std::make_shared<library::SongList>(library::SongList{
        Song("Zebra", "Émile", "1999", 61), Song("éclair", "Zoë", "2005", 185), Song("Eagle", "abba", "", 59),
        Song("(Intro) Alba", "Øystein", "'85 (1985)", 300), Song("42 Things", "Beta", "2005"), Song("Ästhetik", "Dúo"),
        Song("Москва", "Kino", "1988"), Song("ezel", "Ézio", "1999")});
}

// The shown list as "[HEADER]" and title lines.
std::vector<std::string> Shown(const CSongBrowserList& list)
{
    std::vector<std::string> shown;
    // A negative song index marks a header row, whose text comes from its section; other rows
    // index into Songs(), not into the shown order.
    for (const library::BrowserRow& row : list.Rows())
        shown.push_back(row.song < 0 ? "[" + list.SectionNames()[row.section] + "]" : list.Songs()[row.song].summary.name);
    return shown;
}

TEST(SongBrowserList, SortsAccentedAndCasedNamesAsTheirLettersWithSectionHeaders)
{
    CSongBrowserList list;
    list.SetSongs(Library());
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"[#]", "42 Things", "[A]", "Ästhetik", "[E]", "Eagle", "éclair", "ezel", "[I]", "(Intro) Alba", "[Z]", "Zebra", "[Other]", "Москва"}))
        << "leading signs do not sort";
    struct Case {
        SortField field;
        std::vector<std::string> shown;
    };
    // Artists group by folded letter, so Émile and Ézio share [E]. The year "'85 (1985)" lands in
    // [1985], and Eagle, with no year, comes last. Lengths are cut to whole minutes: 59 s is [0
    // min], 61 s is [1 min], and 185 s and 200 s share [3 min], with 185 first and the 200 s songs
    // in title order.
    const Case cases[] = {
        {SortField::Artist, {"[A]", "Eagle", "[B]", "42 Things", "[D]", "Ästhetik", "[E]", "Zebra", "ezel", "[K]", "Москва",
                             "[O]", "(Intro) Alba", "[Z]", "éclair"}},
        {SortField::Year, {"[1985]", "(Intro) Alba", "[1988]", "Москва", "[1999]", "ezel", "Zebra", "[2000]", "Ästhetik",
                           "[2005]", "42 Things", "éclair", "[Unknown year]", "Eagle"}},
        {SortField::Length, {"[0 min]", "Eagle", "[1 min]", "Zebra", "[3 min]", "éclair", "42 Things", "Ästhetik", "ezel",
                             "Москва", "[5 min]", "(Intro) Alba"}},
    };
    for (const Case& c : cases) {
        list.SetSort(c.field);
        EXPECT_EQ(Shown(list), c.shown) << library::SortFieldName(c.field);
    }
}

TEST(SongBrowserList, SearchNarrowsAsYouTypeInAnyCaseAndWithoutAccents)
{
    CSongBrowserList list;
    list.SetSongs(Library());
    struct Case {
        const char* query;
        std::vector<std::string> shown;
    };
    // The queries run one after another on the same list, so they cover narrowing, replacing and
    // clearing. "e" drops only "Москва" by Kino; "42 Things" stays through its artist Beta.
    // "EMILE" finds Zebra by artist alone, and "oe 2005" finds éclair through Zoë and the year
    // together.
    const Case cases[] = {
        {"e", {"[#]", "42 Things", "[A]", "Ästhetik", "[E]", "Eagle", "éclair", "ezel", "[I]", "(Intro) Alba", "[Z]", "Zebra"}},
        {"ez", {"[E]", "ezel"}},
        {"EZI", {"[E]", "ezel"}},
        {"EMILE", {"[Z]", "Zebra"}},
        {"oe 2005", {"[E]", "éclair"}},
        {"2005", {"[#]", "42 Things", "[E]", "éclair"}},
        {"  alba  ", {"[I]", "(Intro) Alba"}},
        {"москва", {"[Other]", "Москва"}},
        {"nothing like it", {}},
        {"", {"[#]", "42 Things", "[A]", "Ästhetik", "[E]", "Eagle", "éclair", "ezel", "[I]", "(Intro) Alba", "[Z]", "Zebra", "[Other]", "Москва"}},
    };
    for (const Case& c : cases) {
        list.SetQuery(c.query);
        EXPECT_EQ(Shown(list), c.shown) << c.query;
        // The selection is null exactly when nothing is shown, and the empty query after a failed
        // search has to bring one back.
        EXPECT_EQ(list.SelectedSong() == nullptr, c.shown.empty()) << c.query;
    }
}

TEST(SongBrowserList, MovesOverHeadersJumpsBySectionAndStopsAtTheEnds)
{
    CSongBrowserList list;
    list.SetSongs(Library());
    // Dereferences the selection unchecked, so it is only for a list that shows at least one song.
    auto selected = [&] { return list.SelectedSong()->summary.name; };
    EXPECT_EQ(selected(), "42 Things");
    // Already on the first song: the only row above is its header, which cannot be selected.
    list.Move(-1);
    EXPECT_EQ(selected(), "42 Things");
    list.Move(1);
    EXPECT_EQ(selected(), "Ästhetik");
    list.JumpSection(1);
    EXPECT_EQ(selected(), "Eagle");
    // Both steps stay inside [E], from Eagle over éclair to ezel, so the jump back starts from the
    // middle of a section.
    list.Move(2);
    EXPECT_EQ(selected(), "ezel");
    list.JumpSection(-1);
    EXPECT_EQ(selected(), "Eagle") << "first to the top of its own section";
    // Now on the first song of [E], so the same call goes on to the section before.
    list.JumpSection(-1);
    EXPECT_EQ(selected(), "Ästhetik");
    // A step far past the end stops on the last song instead of wrapping or being ignored.
    list.Move(100);
    EXPECT_EQ(selected(), "Москва");
    list.JumpSection(1);
    EXPECT_EQ(selected(), "Москва");
}

TEST(SongBrowserList, TheSelectionStaysOnItsSongWhenTheListGrowsOrIsNarrowed)
{
    CSongBrowserList list;
    auto songs = std::make_shared<library::SongList>(library::SongList{Song("Mango", "A"), Song("Kiwi", "B")});
    list.SetSongs(songs);
    // Kiwi sorts first, so one step selects Mango. It also counts as the player's move, which
    // makes the selection hold when songs are added.
    list.Move(1);
    ASSERT_EQ(list.SelectedSong()->summary.name, "Mango");
    // The grown list is a copy, so the one already handed to the browser is not changed under it.
    // Apple, Kiwi and Lime now sort ahead of Mango, which goes from second song to fourth.
    auto more = std::make_shared<library::SongList>(*songs);
    more->push_back(Song("Apple", "C"));
    more->push_back(Song("Lime", "D"));
    list.SetSongs(more);
    EXPECT_EQ(list.SelectedSong()->summary.name, "Mango");
    list.SetQuery("i");
    EXPECT_EQ(list.SelectedSong()->summary.name, "Kiwi") << "Mango is not shown: the first that is";
    // Clearing the query does not go back to Mango: the replacement chosen while it was hidden is
    // now the selection.
    list.SetQuery("");
    EXPECT_EQ(list.SelectedSong()->summary.name, "Kiwi");
    // Counts songs only; with the headers [A], [K], [L] and [M] the list has eight rows.
    EXPECT_EQ(list.ShownSongs(), 4);
}

TEST(SongBrowserList, UntilThePlayerMovesItTheSelectionIsTheFirstSongWhileTheScanAddsSongs)
{
    CSongBrowserList list;
    auto songs = std::make_shared<library::SongList>(library::SongList{Song("Mango", "A")});
    list.SetSongs(songs);
    auto more = std::make_shared<library::SongList>(*songs);
    more->push_back(Song("Apple", "C"));
    list.SetSongs(more);
    EXPECT_EQ(list.SelectedSong()->summary.name, "Apple") << "the top of the list, not the song found first";
    // By artist Mango (A) comes before Apple (C), so Apple is no longer at the top and is kept
    // only because the selection follows the song.
    list.SetSort(SortField::Artist);
    EXPECT_EQ(list.SelectedSong()->summary.name, "Apple") << "a new sort keeps the song";
    list.Move(1); // at the end already: it stays there
    more = std::make_shared<library::SongList>(*more);
    more->push_back(Song("Banana", "B"));
    list.SetSongs(more);
    EXPECT_EQ(list.SelectedSong()->summary.name, "Apple") << "once moved, it stays on its song";
    // By artist the rows are [A], Mango, [B], Banana, [C], Apple. Rows count from zero and include
    // headers, so Apple is row 5.
    EXPECT_EQ(list.SelectedRow(), 5);
}

TEST(SongBrowserList, TheSelectionFollowsItsFolderWhenANewListHoldsTheSongsInAnotherOrder)
{
    // The scan first lists the cached songs, then the same songs again in the order of the walk.
    CSongBrowserList list;
    const auto cached = Library();
    list.SetSongs(cached);
    // From "42 Things" over Ästhetik and Eagle to éclair, which is at index 1 in the cached list.
    list.Move(3);
    ASSERT_EQ(list.SelectedSong()->summary.name, "éclair");
    // Reversing the list and inserting Fig moves éclair to index 7, so a selection remembered by
    // index would land on another song. The insertion is behind the first entry, so (*walked)[0]
    // is still ezel when it is renamed.
    auto walked = std::make_shared<library::SongList>(cached->rbegin(), cached->rend());
    walked->insert(walked->begin() + 2, Song("Fig", "Ann"));
    (*walked)[0].summary.name = "Ezel Renamed"; // same folder, new title: its keys are made again
    list.SetSongs(walked);
    EXPECT_EQ(list.SelectedSong()->summary.name, "éclair");
    EXPECT_EQ(list.SelectedSong()->folder, "/songs/éclair - Zoë");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"[#]", "42 Things", "[A]", "Ästhetik", "[E]", "Eagle", "éclair", "Ezel Renamed",
                                                     "[F]", "Fig", "[I]", "(Intro) Alba", "[Z]", "Zebra", "[Other]", "Москва"}));
    // Finds the song only if its search text was rebuilt along with its sort key, though the
    // folder did not change.
    list.SetQuery("renamed");
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"[E]", "Ezel Renamed"})) << "searched in the new title";
}

// Built in the background, a change shows nothing new until Update() takes up its view; then
// the list is what a list built here shows after the same changes, selection included.
TEST(SongBrowserList, InTheBackgroundTheLastViewStaysUntilTheNewOneIsTakenUp)
{
    // The same changes go to both lists; the one built in place gives the expected result for the
    // one built in the background.
    CSongBrowserList here;
    CSongBrowserList background(CSongBrowserList::Building::InBackground);
    EXPECT_TRUE(background.Settled());
    EXPECT_EQ(background.SelectedSong(), nullptr);
    struct Step {
        const char* what;
        std::function<void(CSongBrowserList&)> change;
    };
    // The steps build on each other, so their order matters. Move(4) selects ezel, which both "e"
    // and "ez" keep in view. By length, the jump goes from ezel in [3 min] to "(Intro) Alba" in [5
    // min]. Apple, at 30 seconds, then comes in above it, so the selected row shifts while the
    // song must not.
    const Step steps[] = {
        {"songs", [](CSongBrowserList& l) { l.SetSongs(Library()); }},
        {"move", [](CSongBrowserList& l) { l.Move(4); }},
        {"sort by year", [](CSongBrowserList& l) { l.SetSort(SortField::Year); }},
        {"query", [](CSongBrowserList& l) { l.SetQuery("e"); }},
        {"query grows", [](CSongBrowserList& l) { l.SetQuery("ez"); }},
        {"query gone", [](CSongBrowserList& l) { l.SetQuery(""); }},
        {"sort by length", [](CSongBrowserList& l) { l.SetSort(SortField::Length); }},
        {"jump", [](CSongBrowserList& l) { l.JumpSection(1); }},
        {"more songs", [](CSongBrowserList& l) {
             auto more = std::make_shared<library::SongList>(*Library());
             more->push_back(Song("Apple", "C", "1970", 30));
             l.SetSongs(more);
         }},
    };
    for (const Step& step : steps) {
        // Taken before the change, since afterwards there is no telling an old view from a new
        // one.
        const std::vector<std::string> before = Shown(background);
        const int selectedBefore = background.SelectedRow();
        step.change(here);
        step.change(background);
        // Checked only while a change is pending; a step that leaves the list settled goes
        // straight to the comparison below.
        if (!background.Settled()) {
            EXPECT_EQ(Shown(background), before) << step.what << ": shown until taken up";
            EXPECT_EQ(background.SelectedRow(), selectedBefore) << step.what;
        }
        background.WaitSettled();
        EXPECT_TRUE(background.Settled()) << step.what;
        EXPECT_EQ(background.Sort(), here.Sort()) << step.what;
        // Sort() is the order asked for and ShownSort() that of the view on screen; they have to
        // agree once the view is taken up.
        EXPECT_EQ(background.ShownSort(), here.Sort()) << step.what;
        EXPECT_EQ(Shown(background), Shown(here)) << step.what;
        // Both must have a selection or both none; stopping here keeps the folder comparison from
        // dereferencing null on one side.
        ASSERT_EQ(background.SelectedSong() != nullptr, here.SelectedSong() != nullptr) << step.what;
        if (here.SelectedSong()) {
            EXPECT_EQ(background.SelectedSong()->folder, here.SelectedSong()->folder) << step.what;
        }
    }
}

TEST(SongBrowserList, InTheBackgroundOnlyTheLastOfQuickChangesIsShown)
{
    CSongBrowserList list(CSongBrowserList::Building::InBackground);
    list.SetSongs(Library());
    // Grows, shrinks and replaces the query without waiting, so views for the earlier ones are out
    // of date before they can be shown.
    for (const char* query : {"z", "ze", "zeb", "ze", "e"})
        list.SetQuery(query);
    list.SetSort(SortField::Artist);
    list.SetSongs(Library()); // a new list, the same songs
    // The query reads back at once, before any view for it is taken up.
    EXPECT_EQ(list.Query(), "e");
    list.WaitSettled();
    EXPECT_EQ(list.ShownSort(), SortField::Artist);
    // Everything but "Москва" contains an "e", so its artist section [K] is missing too.
    EXPECT_EQ(Shown(list), (std::vector<std::string>{"[A]", "Eagle", "[B]", "42 Things", "[D]", "Ästhetik", "[E]", "Zebra", "ezel",
                                                     "[O]", "(Intro) Alba", "[Z]", "éclair"}));
}

// A text folded, less its leading spaces and signs.
std::string SortKey(const std::string& text)
{
    const std::string folded = library::FoldForSorting(text);
    const size_t start = folded.find_first_not_of(" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    // A text made only of signs keeps them. The title " " (i = 30 below) thus has a key that is
    // not empty and is not ranked among the songs without a title.
    return start == std::string::npos ? folded : folded.substr(start);
}

// Sorting compares eight-byte prefixes first and breaks ties by the songs' place in the title
// order; that has to give the order of the full comparison, also where most keys tie or share
// long beginnings.
TEST(SongBrowserList, QuickSortingGivesTheOrderOfTheFullComparison)
{
    // Chosen to collide: "Lantern" followed by a space fills the eight-byte prefix, and "Émile"
    // and "emile" fold to the same key.
    static const char* const kWords[] = {"Lantern", "Lanterns", "Lantern of", "", "Émile", "emile", "Ölmaker", "42", "Москва"};
    auto songs = std::make_shared<library::SongList>();
    for (int i = 0; i < 400; ++i) {
        // Titles repeat every 81 songs and the artist repeats with them, so songs 0 and 81 differ
        // in neither. Every fifth song has no year, and only four lengths occur.
        LibrarySong song = Song(std::string(kWords[i % 9]) + " " + kWords[(i / 9) % 9], kWords[(i * 7) % 9],
                                i % 5 == 0 ? "" : std::to_string(1990 + i % 3), 100 + (i % 4) * 0.25);
        // The shared beginning is far longer than eight bytes, so the prefixes of all albums tie.
        song.summary.album = std::string("The Long Album Name ") + kWords[(i / 3) % 9];
        song.summary.genre = i % 11 == 0 ? "Folk" : "Rock";
        // Replaces the folder made by Song(), which would repeat with title and artist. Being
        // unique, it settles every remaining tie.
        song.folder = "/songs/" + std::to_string(i);
        songs->push_back(song);
    }
    const library::CSortableSongs sortable(songs, nullptr);
    const library::SongOrdering byTitle = sortable.Order(SortField::Title);
    for (int field = 0; field < library::kSortFieldCount; ++field) {
        const SortField sort = static_cast<SortField>(field);
        // Given the title order, ties are broken by place in it; the call below, without it,
        // compares in full.
        const library::SongOrdering quick = sortable.Order(sort, &byTitle);
        const library::SongOrdering full = sortable.Order(sort);
        EXPECT_EQ(quick.order, full.order) << library::SortFieldName(sort);
        EXPECT_EQ(quick.sectionNames, full.sectionNames) << library::SortFieldName(sort);
        // Each song against the next, by the folded field, songs without it last, then by title,
        // artist and folder.
        auto keyOf = [&](const LibrarySong& song) -> std::string {
            // The namespace, despite the local variable of the same name: lookup before :: skips
            // variables.
            const songs::SongSummary& m = song.summary;
            // Indexed by field, so the order has to match SortField's values. Length has no text
            // and returns before the index is used.
            const std::string* texts[] = {&m.name, &m.artist, &m.album, &m.genre, &m.year, &m.charter};
            return sort == SortField::Length ? "" : SortKey(*texts[field]);
        };
        auto rank = [&](const LibrarySong& song) {
            // Compared left to right. False sorts before true, which puts songs without the field
            // last. For Length every key is empty, so the first entry is equal for all and the
            // seconds decide; for the other fields the seconds are a constant 0.
            return std::make_tuple(keyOf(song).empty(), sort == SortField::Length ? song.summary.lengthSeconds : 0.0, keyOf(song),
                                   SortKey(song.summary.name), SortKey(song.summary.artist), song.folder);
        };
        // Strictly less, which also proves that no song is listed twice. Folders compare as text,
        // so "/songs/10" comes before "/songs/9".
        for (size_t i = 1; i < full.order.size(); ++i)
            ASSERT_LT(rank((*songs)[static_cast<size_t>(full.order[i - 1])]), rank((*songs)[static_cast<size_t>(full.order[i])]))
                << library::SortFieldName(sort) << " at " << i;
    }
}

TEST(TextFolding, LatinAccentsComeOffAndOtherScriptsStay)
{
    struct Case {
        const char* text;
        const char* sorting;
        const char* printable;
    };
    // One letter may fold to two, as ß to "ss" and Œ to "oe". Bytes that are not valid UTF-8 are
    // dropped from both results, and the "(" after the broken sequence survives. The printable
    // text has one "?" for each character rather than each byte, and loses control characters such
    // as the tab, which the sorting text keeps.
    const Case cases[] = {
        {"Ästhetik", "asthetik", "Ästhetik"}, {"Straße", "strasse", "Straße"}, {"Øystein Œuvre", "oystein oeuvre", "Øystein Œuvre"},
        {"Łódź", "lodz", "Łódź"},           {"Москва ΑΒΓ", "москва αβγ", "?????? ???"},     {"a\xff\xc3(b", "a(b", "a(b"},
        {"日本", "日本", "??"},             {"Ǎ tab\tend\xc2\x85", "Ǎ tab\tend\xc2\x85", "? tabend"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(library::FoldForSorting(c.text), c.sorting) << c.text;
        EXPECT_EQ(library::PrintableLatin(c.text), c.printable) << c.text;
    }
}

} // namespace
