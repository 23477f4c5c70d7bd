// The song library's browser as a state of the game: opened from the free-play list, back to
// it, or on to a song folder chosen in it, played or practised.
#include "game/Game.h"

#include "input/Guitar.h"
#include "input/QRT_DirectInput.h"
#include "media/Font.h"
#include "quest/WorldMap.h"
#include "ui/SongBrowserPage.h"

#include <GL/gl.h>

void CGame::OpenSongBrowser()
{
    CWorldMap::Instance().UnloadMarkers(); // and the map's music
    CSongBrowserPage::Instance().Open();
    state = kStateSongBrowser;
}

void CGame::TickSongBrowser(float dt)
{
    CSongBrowserPage& page = CSongBrowserPage::Instance();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    page.Render();
    if (replayPage.IsOpen()) { // over the browser, which waits under it
        TickOpenReplayPage(true);
        return;
    }
    if (practicePage.IsOpen()) { // over the browser, which waits on its row
        TickOpenPracticePage();
        return;
    }
    const CSongBrowserPage::Outcome outcome = page.Update(CGuitar::Instance(), CQRT_DirectInput::Instance(), dt);
    if (outcome == CSongBrowserPage::Outcome::Replays && page.List().SelectedSong())
        OpenSongFolderReplays(page.Chosen().folder, page.List().SelectedSong()->summary.name);
    if (outcome == CSongBrowserPage::Outcome::Stay || outcome == CSongBrowserPage::Outcome::Replays)
        return;
    if (outcome == CSongBrowserPage::Outcome::Practice) {
        OpenSongFolderPractice(page.Chosen().folder, page.Chosen().difficulty);
        return;
    }
    page.Close();
    if (outcome == CSongBrowserPage::Outcome::Play && PlaySongFolder(page.Chosen().folder, page.Chosen().difficulty, true)) {
        songFromBrowser = true;
        return;
    }
    if (outcome == CSongBrowserPage::Outcome::Play) { // the folder could not be played: said, and back to the list
        OpenSongBrowser();
        return;
    }
    CWorldMap& worldMap = CWorldMap::Instance();
    worldMap.SetFreePlay(true);
    worldMap.Enter();
    state = kStateWorldMap;
}

void CGame::OpenSongFolderPractice(const std::string& folder, const std::string& difficulty)
{
    practiceFolder = PrepareSongFolderOrSay(folder, difficulty);
    if (!practiceFolder)
        return; // said; the browser stays
    practicePage.Open(practiceFolder->folder.summary.name, practiceFolder->sections);
}

void CGame::StartSongFolderPractice(SongFolderPlay folder, const PracticeRun& run)
{
    CSongBrowserPage::Instance().Close();
    practice = run;
    songFromBrowser = true;
    PlayPreparedSongFolder(std::move(folder), false);
}
