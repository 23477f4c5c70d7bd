// The pause overlay and its three items: Resume, Restart Song, and World Map (in free play
// "Song List", where that item leads).
#include "game/Game.h"

#include "input/Guitar.h"
#include "media/Font.h"
#include "quest/WorldMap.h"
#include "rhythm/PlayerStats.h"
#include "scene/GLState.h"

#include <GL/gl.h>


namespace {
constexpr int kPauseItems = 3;
constexpr int kTargetResume = 0;
constexpr int kTargetRestart = 15;
} // namespace

void CGame::PauseSongOnFocusLoss()
{
    // TogglePause works both ways, so without the second test losing focus would resume a song
    // that is already paused.
    if (state == kStatePlaying && !noteTrack.IsPaused())
        noteTrack.TogglePause();
}

// Draws the overlay first and reads the guitar afterwards, so a changed selection becomes visible
// on the next frame.
void CGame::UpdatePauseMenu()
{
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    BeginOverlay2D();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, song.pauseFade);
    glBegin(GL_QUADS);
    glVertex2f(800, 600);
    glVertex2f(0, 600);
    glVertex2f(0, 0);
    glVertex2f(800, 0);
    glEnd();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, pauseScreenTexture);
    glBegin(GL_QUADS);
    glTexCoord2f(1, 0); glVertex2f(550, 470);
    glTexCoord2f(0, 0); glVertex2f(250, 470);
    glTexCoord2f(0, 1); glVertex2f(250, 130);
    glTexCoord2f(1, 1); glVertex2f(550, 130);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    for (const PauseItem& item : pauseItems) {
        // Labels fade in at twice the rate of the dark backdrop: at a pauseFade of 0.25 they have
        // alpha 0.5, and from 0.5 on they are opaque.
        if (item.selected)
            glColor4f(1.0f, 0.0f, 0.0f, 2.0f * song.pauseFade);
        else
            glColor4f(0.0f, 0.0f, 0.0f, 2.0f * song.pauseFade);
        CFont::Instance().Print(PauseItemLabel(item, CWorldMap::Instance().freePlay), item.x, item.y);
    }
    if (!song.controllerNotice.empty()) {
        glColor4f(1.0f, 0.95f, 0.8f, 2.0f * song.pauseFade);
        CFont::Instance().Print(song.controllerNotice, 150, 520);
    }
    glDisable(GL_BLEND);
    // The current colour outlives this function; white keeps it from tinting what is drawn later.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    RestorePerspective3D();
    glPopMatrix();

    // Falls back to the first item if none is marked.
    int selected = 0;
    for (int i = 0; i < kPauseItems; ++i)
        if (pauseItems[i].selected)
            selected = i;
    CGuitar& guitar = CGuitar::Instance();
    int next = selected;
    if (guitar.StrumDown())
        next = (selected + 1) % kPauseItems;
    else if (guitar.StrumUp())
        next = (selected + 2) % kPauseItems;
    // Done before the confirm test, which uses next too, so a strum and a confirm in one frame act
    // on the newly selected item.
    SelectPauseItem(next);

    const bool confirmed = guitar.Confirm();
    if (confirmed && pauseItems[next].target != kTargetResume) {
        LeaveSongFromPause(pauseItems[next].target);
    } else if (confirmed || guitar.Back()) {
        noteTrack.TogglePause();
        SelectPauseItem(0); // the next pause opens on Resume again
    }
}

void CGame::SelectPauseItem(int index)
{
    // Clears the other marks as it sets one, keeping a single item selected for an index from 0 to
    // 2.
    for (int i = 0; i < kPauseItems; ++i)
        pauseItems[i].selected = i == index;
}

// Restart Song and World Map: the song is torn down; a restart loads it again at once, World
// Map opens the map.
void CGame::LeaveSongFromPause(int target)
{
    // Both ways out tear the song down first. Any target other than restart goes back to the list.
    noteTrack.ClearSong();
    LeaveSong();
    CWorldMap& worldMap = CWorldMap::Instance();
    if (target == kTargetRestart) {
        worldMap.UnloadMarkers();
        StartSelectedLevelOrGoBack();
        return;
    }
    BackToSongList();
}
