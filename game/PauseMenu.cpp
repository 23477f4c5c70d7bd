// The pause overlay and its three items: Resume, Restart Song, World Map.
#include "game/Game.h"

#include "battle/BattleRules.h"
#include "game/NotificationQueue.h"
#include "game/SongFlags.h"
#include "input/Guitar.h"
#include "media/Font.h"
#include "media/SoundManager.h"
#include "quest/WorldMap.h"
#include "rhythm/HudScript.h"
#include "rhythm/PlayerStats.h"
#include "scene/GLState.h"

#include <GL/gl.h>

namespace {
constexpr int kPauseItems = 3;
constexpr int kTargetResume = 0;
constexpr int kTargetRestart = 15;
constexpr int kTargetWorldMap = 9;
} // namespace

void CGame::UpdatePauseMenu()
{
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    BeginOverlay2D();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, pauseFade);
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
        if (item.selected)
            glColor4f(1.0f, 0.0f, 0.0f, 2.0f * pauseFade);
        else
            glColor4f(0.0f, 0.0f, 0.0f, 2.0f * pauseFade);
        CFont::Instance().Print(item.label, item.x, item.y);
    }
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    RestorePerspective3D();
    glPopMatrix();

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
    pauseItems[selected].selected = false;
    pauseItems[next].selected = true;

    if (guitar.Confirm()) {
        if (pauseItems[next].target == kTargetResume)
            noteTrack.TogglePause();
        else
            LeaveSongFromPause(pauseItems[next].target);
    } else if (guitar.Back()) {
        noteTrack.TogglePause();
    }
}

// Restart Song and World Map: the song is torn down; a restart loads it again at once (the
// overlay fades out over its start), World Map opens the map.
void CGame::LeaveSongFromPause(int target)
{
    CNotificationQueue::Instance().Clear();
    noteTrack.TogglePause();
    noteTrack.ClearSong();
    noteTrack.ReleaseTextures();
    battle.Reset();
    CBattleRules::Instance().Reset();
    CPlayerStats::Instance().Reset();
    CHudScript::Instance().ResetSlide();
    TearDownSong();
    ResetSongStartup();
    ResetBoardSpeeds();
    ambiencePending = true;
    CSoundManager::Instance().StopEffects();
    cameraDirector.Reset();
    CWorldMap& worldMap = CWorldMap::Instance();
    if (target == kTargetRestart) {
        worldMap.UnloadMarkers();
        CSoundManager::Instance().ReleaseStream();
        StartSelectedLevelOrGoBack();
        return;
    }
    if (target != kTargetWorldMap)
        return;
    worldMap.Enter();
    // The map's music is heard at once, not only after the next song's pause fade.
    noteTrack.ResumePendingSound();
    state = kStateWorldMap;
    pauseFade = 0.0f;
}
