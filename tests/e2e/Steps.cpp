/*
 * Drives a game session through its menus, maps and songs by tapping keys, then reads global game
 * and menu state to see whether each tap led where it should. Larger steps chain smaller ones and
 * return the first failure unchanged, so its message describes the place where the chain broke. A
 * step that only confirms a choice does not wait for what it opens; the step after it does. The
 * last two functions build chart and high-score bytes in memory.
 */
#include "e2e/Steps.h"

#include "game/Game.h"
#include "quest/WorldMap.h"
#include "rhythm/ChartBytes.h"
#include "rhythm/SongChart.h"
#include "ui/MenuPages.h"
#include "ui/MenuSystem.h"
#include "ui/MenuSystemInternal.h"

#include <algorithm>
#include <cstring>

namespace steps {

namespace {

::testing::AssertionResult Failed(const std::string& what)
{
    return ::testing::AssertionFailure() << what << " (" << Where() << ")";
}

bool Playing() { return TheGame().state == kStatePlaying; }

} // namespace

std::string Where()
{
    // The text grows only as far as the state allows: without a page it stops at the page number,
    // and with no button selected it leaves out the label.
    std::string where = "state " + std::to_string(TheGame().state) + ", page " + std::to_string(g_currentPage);
    if (const MenuPage* page = CMenuSystem::Instance().Page(g_currentPage)) {
        where += ", effect " + std::to_string(static_cast<int>(page->effect));
        if (const int selected = page->SelectedIndex(); selected >= 0)
            where += ", selected \"" + page->buttons[static_cast<size_t>(selected)].label + "\"";
    }
    return where;
}

::testing::AssertionResult ToMainMenu(GameSession& session)
{
    if (!session.WaitForMenu(3, 30.0))
        return Failed("the main menu did not come up");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Choose(GameSession& session, const std::string& label)
{
    const int pageNumber = g_currentPage;
    MenuPage* page = CMenuSystem::Instance().Page(pageNumber);
    if (!page)
        return Failed("no menu page");
    // One try more than there are buttons: on a page of three the selection is checked four times
    // with three strums between, enough to come back to the starting button if each Down moves by
    // one and wraps.
    for (size_t tries = 0; tries <= page->buttons.size(); ++tries) {
        const int selected = page->SelectedIndex();
        if (selected >= 0 && page->buttons[static_cast<size_t>(selected)].label == label) {
            // Success means that the key was tapped, not that the page has changed; callers wait
            // for the outcome themselves.
            session.Tap(DIK_A);
            return ::testing::AssertionSuccess();
        }
        session.Tap(DIK_DOWN);
    }
    return Failed("no button \"" + label + "\" on page " + std::to_string(pageNumber));
}

::testing::AssertionResult ChooseOn(GameSession& session, int page, const std::string& label)
{
    if (!session.WaitForMenu(page))
        return Failed("page " + std::to_string(page) + " did not come up");
    return Choose(session, label);
}

::testing::AssertionResult NewQuest(GameSession& session, const std::string& difficulty)
{
    if (auto chosen = ChooseOn(session, 3, "New Quest"); !chosen)
        return chosen;
    if (auto chosen = ChooseOn(session, 7, difficulty); !chosen)
        return chosen;
    if (!session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 5.0))
        return Failed("the world map did not open");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PickLevel(GameSession& session, const std::string& levelName)
{
    CWorldMap& map = CWorldMap::Instance();
    for (size_t tries = 0; tries <= map.Levels().size(); ++tries) {
        const auto& levels = map.Levels();
        const auto selected = static_cast<size_t>(map.selectedLevel);
        // The bounds check comes first so that a selection outside the list is never used as an
        // index; a negative one becomes a huge size_t and fails it too.
        if (selected < levels.size() && levelName == levels[selected].levelName) {
            session.Tap(DIK_A);
            return ::testing::AssertionSuccess();
        }
        session.Tap(DIK_DOWN);
    }
    return Failed("the map offers no level " + levelName);
}

::testing::AssertionResult ToOptions(GameSession& session)
{
    if (::testing::AssertionResult options = ChooseOn(session, 3, "Options"); !options)
        return options;
    if (!session.WaitForMenu(4))
        return Failed("Options did not open the options page");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ToFreePlayList(GameSession& session)
{
    if (::testing::AssertionResult menu = ToMainMenu(session); !menu)
        return menu;
    if (::testing::AssertionResult freePlay = Choose(session, "Free Play"); !freePlay)
        return freePlay;
    if (::testing::AssertionResult easy = ChooseOn(session, menu::kDifficultyPage, "Easy"); !easy)
        return easy;
    if (!session.RunUntil([] { return TheGame().state == kStateWorldMap; }, 5.0))
        return Failed("Easy did not open the free-play list");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ToYourSongs(GameSession& session)
{
    if (::testing::AssertionResult list = ToFreePlayList(session); !list)
        return list;
    // One strum is enough only because the list opens on its first song and Up wraps round.
    session.Tap(DIK_UP); // from the first song up to the list's last row
    if (!CWorldMap::Instance().OnYourSongs())
        return Failed("Up from the first song did not reach \"Your songs\"");
    session.Tap(DIK_A);
    // Checked without a wait: the state must have changed by the time Tap returns.
    if (TheGame().state != kStateSongBrowser)
        return Failed("\"Your songs\" did not open the browser");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ConfirmLoadingPage(GameSession& session)
{
    // Page 8 alone is not enough, as it can be showing while loading is still set; Confirm is held
    // back until the flag clears.
    if (!session.RunUntil([] { return GameSession::MenuAt(8) && !CMenuSystem::Instance().loading; }, 20.0))
        return Failed("the loading page did not finish loading");
    session.Tap(DIK_A);
    if (!session.RunUntil(Playing, 2.0))
        return Failed("confirming the loading page did not start the song");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SkipActAndPlay(GameSession& session)
{
    if (!session.RunUntil([] { return TheGame().state == kStateCutscene; }, 2.0))
        return Failed("no act cutscene");
    session.Tap(DIK_A);
    if (g_currentPage != 8)
        return Failed("Confirm did not skip the act to the loading page");
    return ConfirmLoadingPage(session);
}

::testing::AssertionResult PlayToResult(GameSession& session, int resultPage, double maxSeconds, double frameSeconds)
{
    if (!session.RunUntil([] { return !Playing(); }, maxSeconds, frameSeconds))
        return Failed("the song did not end");
    if (!session.WaitForMenu(resultPage, 5.0))
        return Failed("result page " + std::to_string(resultPage) + " did not come up");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult EnterInitials(GameSession& session, const std::vector<DikCode>& keys)
{
    session.Tap(DIK_A); // the breakdown's Continue
    if (!session.WaitForMenu(13))
        return Failed("the victory page did not come up");
    // Must be read before any key is sent: if initialsDone is already set here there is no entry
    // to fill in, while after Start the same flag means the entry was finished.
    if (CMenuSystem::Instance().initialsDone)
        return Failed("the score does not qualify for the table");
    for (DikCode key : keys)
        session.Tap(key);
    session.Tap(DIK_RETURN);
    if (!CMenuSystem::Instance().initialsDone)
        return Failed("Start did not finish the initials entry");
    return ::testing::AssertionSuccess();
}

std::vector<unsigned char> ShortenedChart(const std::string& path, float lastMs)
{
    std::vector<ChartNote> notes;
    ReadSongChart(std::string(BARDWYN_DATA_DIR) + "/" + path, notes);
    // Notes at exactly lastMs stay: with 5000, a note at 5000 ms is kept and one at 5001 ms goes.
    std::erase_if(notes, [lastMs](const ChartNote& note) { return note.timeMs > lastMs; });
    return charttest::ChartBytes(notes);
}

std::vector<unsigned char> HighScoreFile(const std::string& initials, uint32_t score)
{
    // Each record is four bytes of score, low byte first, then 128 bytes of zero-padded text; five
    // of them make 660 bytes. A score of 1000 is written as E8 03 00 00.
    constexpr size_t kRecord = 132;
    std::vector<unsigned char> bytes(5 * kRecord, 0);
    const auto put = [&](size_t record, const std::string& text, uint32_t value) {
        unsigned char* at = bytes.data() + record * kRecord;
        for (int shift = 0; shift < 32; shift += 8)
            *at++ = static_cast<unsigned char>(value >> shift);
        // Copies the characters without a terminator; the zero fill supplies one as long as the
        // text is shorter than 128 bytes.
        std::memcpy(at, text.data(), text.size());
    };
    put(0, initials, score);
    for (size_t record = 1; record < 5; ++record)
        put(record, "AAA", 0);
    return bytes;
}

} // namespace steps
