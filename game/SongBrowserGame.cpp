// The song library's browser as a state of the game: opened from the free-play list, back to
// it, or on to a song folder chosen in it.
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
    const CSongBrowserPage::Outcome outcome = page.Update(CGuitar::Instance(), CQRT_DirectInput::Instance(), dt);
    if (outcome == CSongBrowserPage::Outcome::Replays && page.List().SelectedSong())
        OpenSongFolderReplays(page.Chosen().folder, page.List().SelectedSong()->summary.name);
    if (outcome == CSongBrowserPage::Outcome::Stay || outcome == CSongBrowserPage::Outcome::Replays)
        return;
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
