#pragma once
// The target keywords of menu buttons: what confirming a button does, and where an AutoFade
// page goes when it leaves by itself with that keyword on its first button.
#include <string_view>

enum class MenuAction {
    Exit, Game, WorldMap, LoadQuest, NewQuest, FreePlay, Null, GameCompany, Main, Options,
    Sound, Music, Video, Difficultys, LoadScreen1, Credits, Retry, Easy, Medium, Hard,
    CalibrateAudio, CalibrateVideo, // the calibration pages over the options page
    Controls,                       // the controller set-up over the options page
    Subtitles,                      // switches the cutscenes' subtitles on or off
    Unknown, // any other keyword: the page only fades out
};

struct MenuKeyword {
    MenuAction action;
    int leavingPage; // page of an automatic leaving, or -1 when the page just stays blank
};

// The entry of keyword, compared as a whole, case-sensitive string.
MenuKeyword FindMenuKeyword(std::string_view keyword);
