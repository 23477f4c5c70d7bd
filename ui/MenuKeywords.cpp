/*
 * Turns the target string of a button into an action and the page for an automatic leaving, by
 * searching a constant table from top to bottom. A string without an entry still gets a valid
 * result, Unknown, so callers need no separate check for failure.
 */
#include "ui/MenuKeywords.h"

#include <array>

namespace {

struct KeywordEntry {
    std::string_view text;
    MenuKeyword keyword;
};

// Negative, because AutoAdvance takes a leavingPage below 0 to mean that no page follows.
constexpr int kStays = -1;

// The page number serves the automatic leaving; RunConfirmedAction chooses its pages itself.
// NEWQUEST, for example, has none here, yet confirming it leads to the difficulty page.
constexpr std::array kKeywords{
    KeywordEntry{"EXIT", {MenuAction::Exit, kStays}},
    KeywordEntry{"GAME", {MenuAction::Game, kStays}},
    KeywordEntry{"WORLDMAP", {MenuAction::WorldMap, kStays}},
    KeywordEntry{"LOADQUEST", {MenuAction::LoadQuest, kStays}},
    KeywordEntry{"NEWQUEST", {MenuAction::NewQuest, kStays}},
    KeywordEntry{"FREEPLAY", {MenuAction::FreePlay, kStays}},
    KeywordEntry{"NULL", {MenuAction::Null, kStays}},
    KeywordEntry{"GAMECOMPANY", {MenuAction::GameCompany, 1}},
    KeywordEntry{"MAIN", {MenuAction::Main, 3}},
    KeywordEntry{"OPTIONS", {MenuAction::Options, 4}},
    KeywordEntry{"SOUND", {MenuAction::Sound, 5}},
    KeywordEntry{"MUSIC", {MenuAction::Music, kStays}},
    KeywordEntry{"VIDEO", {MenuAction::Video, 6}},
    KeywordEntry{"DIFFICULTYS", {MenuAction::Difficultys, kStays}},
    KeywordEntry{"LOADSCREEN1", {MenuAction::LoadScreen1, 8}},
    KeywordEntry{"CREDITS", {MenuAction::Credits, 16}},
    KeywordEntry{"CALIBRATEAUDIO", {MenuAction::CalibrateAudio, kStays}},
    KeywordEntry{"CALIBRATEVIDEO", {MenuAction::CalibrateVideo, kStays}},
    KeywordEntry{"CONTROLS", {MenuAction::Controls, kStays}},
    KeywordEntry{"SUBTITLES", {MenuAction::Subtitles, kStays}},
    KeywordEntry{"RETRY", {MenuAction::Retry, kStays}},
    KeywordEntry{"EASY", {MenuAction::Easy, kStays}},
    KeywordEntry{"MEDIUM", {MenuAction::Medium, kStays}},
    KeywordEntry{"HARD", {MenuAction::Hard, kStays}},
};

} // namespace

MenuKeyword FindMenuKeyword(std::string_view keyword)
{
    for (const KeywordEntry& entry : kKeywords)
        if (entry.text == keyword)
            return entry.keyword;
    return {MenuAction::Unknown, kStays};
}
