#pragma once
// The steps a player takes through the game, as an end-to-end test writes them: each presses
// keys through the session's journal and waits, in game time, for the game to get there.
// Each returns a failure that says where the game stood when it did not get there.
#include "e2e/GameSession.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace steps {

// From start-up through both splash pages to the main menu at rest.
::testing::AssertionResult ToMainMenu(GameSession& session);
// On the current menu page: strums down to the button labelled label and confirms it.
::testing::AssertionResult Choose(GameSession& session, const std::string& label);
// Waits for the page at rest, then chooses the button.
::testing::AssertionResult ChooseOn(GameSession& session, int page, const std::string& label);
// Main menu to the quest map: "New Quest", then the difficulty ("Easy", "Medium", "Hard").
::testing::AssertionResult NewQuest(GameSession& session, const std::string& difficulty);
// Main menu to the options page at rest.
::testing::AssertionResult ToOptions(GameSession& session);
// From start-up to the free-play list: Free Play, then Easy.
::testing::AssertionResult ToFreePlayList(GameSession& session);
// From start-up to the library's browser: the free-play list's last row, "Your songs",
// confirmed.
::testing::AssertionResult ToYourSongs(GameSession& session);
// Strums on the world map until the level named levelName is selected, then confirms it.
::testing::AssertionResult PickLevel(GameSession& session, const std::string& levelName);
// An act cutscene running: skips it with Confirm, waits for the level behind the loading
// page and confirms the page; the song is then on.
::testing::AssertionResult SkipActAndPlay(GameSession& session);
// The loading page up: waits for the level, confirms; the song is then on.
::testing::AssertionResult ConfirmLoadingPage(GameSession& session);
// Runs frames of frameSeconds until the song is over and the result page (12 after a victory,
// 14 after a defeat) has appeared.
::testing::AssertionResult PlayToResult(GameSession& session, int resultPage, double maxSeconds,
                                        double frameSeconds = GameSession::kFrameSeconds);
// Victory: from the score breakdown to the victory page; keys is what the player presses in
// the initials entry before Start.
::testing::AssertionResult EnterInitials(GameSession& session, const std::vector<DikCode>& keys);

// Where the game stands, for failure messages.
std::string Where();

// The chart at path in the build's data, cut to its notes up to lastMs.
std::vector<unsigned char> ShortenedChart(const std::string& path, float lastMs);
// The high-score file of a table whose first entry is (initials, score) and whose other
// four are the fresh ("AAA", 0).
std::vector<unsigned char> HighScoreFile(const std::string& initials, uint32_t score);

} // namespace steps
