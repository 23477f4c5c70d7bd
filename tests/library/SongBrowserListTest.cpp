// The browser's list: sorting (accents, case, signs), section headers, typed search, section
// jumps and the selection while the scan's list grows.
#include "library/SongBrowserList.h"
#include "library/TextFolding.h"

#include <gtest/gtest.h>

namespace {

using library::CSongBrowserList;
using library::LibrarySong;
using library::SortField;

LibrarySong Song(std::string name, std::string artist, std::string year = "2000", double seconds = 200)
{
    LibrarySong song;
    song.folder = "/songs/" + name + " - " + artist;
    song.summary.name = std::move(name);
    song.summary.artist = std::move(artist);
    song.summary.year = std::move(year);
    song.summary.lengthSeconds = seconds;
    return song;
}

std::shared_ptr<const library::SongList> Library()
{
    return std::make_shared<library::SongList>(library::SongList{
        Song("Zebra", "Émile", "1999", 61), Song("éclair", "Zoë", "2005", 185), Song("Eagle", "abba", "", 59),
        Song("(Intro) Alba", "Øystein", "'85 (1985)", 300), Song("42 Things", "Beta", "2005"), Song("Ästhetik", "Dúo"),
        Song("Москва", "Kino", "1988"), Song("ezel", "Ézio", "1999")});
}

// The shown list as "[HEADER]" and title lines.
std::vector<std::string> Shown(const CSongBrowserList& list)
{
    std::vector<std::string> shown;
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
        EXPECT_EQ(list.SelectedSong() == nullptr, c.shown.empty()) << c.query;
    }
}

TEST(SongBrowserList, MovesOverHeadersJumpsBySectionAndStopsAtTheEnds)
{
    CSongBrowserList list;
    list.SetSongs(Library());
    auto selected = [&] { return list.SelectedSong()->summary.name; };
    EXPECT_EQ(selected(), "42 Things");
    list.Move(-1);
    EXPECT_EQ(selected(), "42 Things");
    list.Move(1);
    EXPECT_EQ(selected(), "Ästhetik");
    list.JumpSection(1);
    EXPECT_EQ(selected(), "Eagle");
    list.Move(2);
    EXPECT_EQ(selected(), "ezel");
    list.JumpSection(-1);
    EXPECT_EQ(selected(), "Eagle") << "first to the top of its own section";
    list.JumpSection(-1);
    EXPECT_EQ(selected(), "Ästhetik");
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
    list.Move(1);
    ASSERT_EQ(list.SelectedSong()->summary.name, "Mango");
    auto more = std::make_shared<library::SongList>(*songs);
    more->push_back(Song("Apple", "C"));
    more->push_back(Song("Lime", "D"));
    list.SetSongs(more);
    EXPECT_EQ(list.SelectedSong()->summary.name, "Mango");
    list.SetQuery("i");
    EXPECT_EQ(list.SelectedSong()->summary.name, "Kiwi") << "Mango is not shown: the first that is";
    list.SetQuery("");
    EXPECT_EQ(list.SelectedSong()->summary.name, "Kiwi");
    EXPECT_EQ(list.ShownSongs(), 4);
}

TEST(TextFolding, LatinAccentsComeOffAndOtherScriptsStay)
{
    struct Case {
        const char* text;
        const char* sorting;
        const char* printable;
    };
    const Case cases[] = {
        {"Ästhetik", "asthetik", "Asthetik"}, {"Straße", "strasse", "Strasse"}, {"Øystein Œuvre", "oystein oeuvre", "Oystein OEuvre"},
        {"Łódź", "lodz", "Lodz"},           {"Москва ΑΒΓ", "москва αβγ", "?????? ???"},     {"a\xff\xc3(b", "a(b", "a(b"},
        {"日本", "日本", "??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(library::FoldForSorting(c.text), c.sorting) << c.text;
        EXPECT_EQ(library::PrintableAscii(c.text), c.printable) << c.text;
    }
}

} // namespace
