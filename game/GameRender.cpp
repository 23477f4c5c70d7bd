// Drawing of every state: the menu, world map and credits draw themselves; a song draws the
// level and battle, the tilted fretboard, the bars, the notes, pop-ups, HUD and effects.
#include "game/Game.h"

#include "media/Font.h"

#include "game/NotificationQueue.h"
#include "media/Font.h"
#include "quest/WorldMap.h"
#include "rhythm/HudScript.h"
#include "rhythm/PlayerStats.h"
#include "rhythm/SpellState.h"
#include "scene/GLState.h"
#include "scene/SceneRegistry.h"
#include "ui/Credits.h"
#include "ui/MenuSystem.h"
#include "ui/PageDrawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <span>

namespace {

// Draws one frame for the current state. Outside a song it clears what is needed and hands over to
// the menu, the world map or the credits. In a song it draws the scene first, then the board,
// bars, notes, track models, pop-ups and HUD over it, and keeps a picture of the scene's
// unchanging part to restore while the view allows. Drawing also moves the song's intro on: the
// board grows, then the bar frames slide in, and the end of that slide sets song.songRunning,
// which the update waits for before it runs the song.
constexpr float kLaneBurstX[kLaneCount] = {-7.0f, -3.5f, 0.0f, 3.5f, 7.0f};

// The corners go round counter-clockwise as long as x0 < x1 and y0 < y1. A bar at zero passes
// equal y values and leaves nothing on the screen.
void Quad(float x0, float y0, float x1, float y1)
{
    glBegin(GL_QUADS);
    glVertex3f(x0, y0, 0.0f);
    glVertex3f(x1, y0, 0.0f);
    glVertex3f(x1, y1, 0.0f);
    glVertex3f(x0, y1, 0.0f);
    glEnd();
}

} // namespace

void CGame::Render(float dt)
{
    // A song takes its own path because RenderSongScene applies the camera and clears the buffers
    // itself, and clears them only when no kept picture can be restored.
    if (state == kStatePlaying) {
        RenderSongScene();
        RenderPlaying(dt);
        return;
    }
    // The menu pages test no depth, and a page whose opaque picture covers the window leaves
    // nothing of the colour to clear: the software renderer would fill the screen for nothing.
    if (state == kStateMenu || state == kStateLoading) {
        if (!CMenuSystem::Instance().CoversScreen())
            glClear(GL_COLOR_BUFFER_BIT);
    } else {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glPushMatrix();
    camera.Apply();
    switch (state) {
    case kStateMenu:
    case kStateLoading: CMenuSystem::Instance().Render(); break;
    case kStateWorldMap: CWorldMap::Instance().Render(); break;
    case kStateCredits: CCredits::Instance().Render(); break;
    default: break;
    }
    glPopMatrix();
}

// The scene is drawn in two parts split at UnchangingSceneObjectCount: the first part comes from
// the kept picture when it still fits, the rest is drawn anew in each frame. The unchanging
// objects must therefore stand at the front of the scene list.
void CGame::RenderSongScene()
{
    std::array<GLfloat, 16> boardModelView{}; // the board's depth is reserved before the camera's view
    glGetFloatv(GL_MODELVIEW_MATRIX, boardModelView.data());
    const float boardDepthReach = BoardDepthReach();
    glPushMatrix();
    camera.Apply();
    battle.Present(); // the newest poses of the battle thread, before anything is drawn
    PushBoardView();
    CSceneRegistry& registry = CSceneRegistry::Instance();
    const size_t unchanging = registry.UnchangingSceneObjectCount();
    const StaticSceneView view = CurrentStaticSceneView(boardModelView, boardDepthReach, registry.SceneListChanges(),
                                                        std::span(registry.SceneList()).first(unchanging));
    // Without a picture to restore, the order matters: clear, reserve the board's depth, draw the
    // unchanging objects, then keep the result. Keeping it any later would freeze moving objects
    // into the picture.
    if (!staticScene.Restore(view)) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glPushMatrix();
        // The matrix saved on entry is put back for a moment, because RenderPlaying draws the
        // board without the camera; reserved under the camera's view, the depth would not lie
        // where the board appears.
        glLoadMatrixf(boardModelView.data());
        ReserveBoardDepth(boardDepthReach);
        glPopMatrix();
        EnableSceneSwitches();
        registry.DrawSceneObjects(0, unchanging);
        staticScene.Keep(view);
    }
    // Set again although the branch above may have done so, since that branch is skipped when the
    // picture was restored.
    EnableSceneSwitches();
    registry.DrawSceneObjects(unchanging, registry.SceneList().size());
    registry.DrawModelList();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();
    glPopMatrix();
}

void CGame::EnableSceneSwitches()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
}

// Runs after RenderSongScene and paints over it. While paused, the spell effects, notes, HUD and
// bursts are left out, but the board and the bars stay visible under the pause overlay.
void CGame::RenderPlaying(float dt)
{
    const bool paused = noteTrack.IsPaused();
    if (!paused)
        DrawSpellEffects();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_FOG);
    // Uses the boardReady of the frame before, as DrawBoard comes later, so the frames start to
    // slide one frame after the board is complete. During a pause the slide stands still and
    // barsReady keeps its last value.
    if (!paused && song.boardReady)
        song.barsReady = song.songRunning = DrawBarFrames(dt);

    PushBoardView();
    glPushMatrix();
    glEnable(GL_FOG);
    song.boardReady = DrawBoard(dt);
    glPushMatrix();
    if (song.barsReady)
        DrawBars();
    glPopMatrix();
    glDisable(GL_DEPTH_TEST);
    if (!paused && song.barsReady)
        noteTrack.Render(dt);
    glDisable(GL_FOG);
    glPopMatrix();
    glPopMatrix();
    if (!paused && song.barsReady)
        DrawBarLabels(); // after the board, whose rim would cover their ends

    PushBoardView();
    glEnable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    CSceneRegistry::Instance().DrawTrackList();
    CSceneRegistry::Instance().DrawSecondModelList();
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_FOG);
    glPopMatrix();

    PushBoardView();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    CNotificationQueue::Instance().Draw(dt);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();

    if (!paused) {
        CHudScript::Instance().Draw(dt, song.barsReady);
        DrawLaneBursts();
        if (practice)
            DrawSongLabel(practice->label);
        else if (watch)
            DrawSongLabel(watch->Run().played.empty() ? "Replay   Escape: back"
                                                      : "Replay of " + watch->Run().played + "   Escape: back");
    }
    // Tests the fade and not the pause itself, so the overlay stays on the screen while it fades
    // out after the player resumes.
    if (song.pauseFade > 0.0f)
        UpdatePauseMenu();
}

void CGame::DrawSongLabel(const std::string& label) const
{
    // The switches, blending and colour as they were: the result pages after the song draw
    // with them.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    BeginOverlay2D();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    CFont& font = CFont::Instance();
    // The text ends at x 790 whatever its length. A label 200 wide starts at 590 and its band runs
    // from 582 to 798, 8 units beyond the text on both sides.
    const float left = 790.0f - font.TextWidth(label);
    // On a dark band: the scene behind it (a lit wall, a fire) is often as light as the text.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.0f, 0.0f, 0.0f, 0.55f);
    page_drawing::FillRect(left - 8.0f, 63.0f, 798.0f, 87.0f);
    glColor4f(1.0f, 0.9f, 0.5f, 1.0f);
    font.Print(label, left, 80.0f);
    RestorePerspective3D();
    glPopAttrib();
}

// Emitter positions are in the camera's frame, outside the board view.
void CGame::DrawSpellEffects()
{
    const CSpellState& spells = CSpellState::Instance();
    const bool active[] = {spells.healing, spells.damage, spells.amplify, spells.defence};
    // The spell numbers index the array as spell - 1, so they must run from 1 without gaps in the
    // order healing, damage, amplify, defence. A change to that order has to be made in both
    // places.
    for (int spell = kSpellHealing; spell <= kSpellDefence; ++spell) {
        if (active[spell - 1])
            cameraDirector.HoldSpellShot(spell);
        else
            cameraDirector.ReleaseSpellShot(spell);
    }
    if (spells.healing) {
        emitters.healing.Draw(-8, -8, -1);
        emitters.healing.Draw(8, -8, -1);
    }
    if (spells.amplify)
        emitters.amplifiedDamage.Draw(14, 20, -1);
    if (spells.defence) {
        emitters.defence.Draw(-8, 12, -1);
        emitters.defence.Draw(8, 12, -1);
    }
    // Two emitters serve the eight places beside the board. Drawing takes no time step, so the
    // particles move at the pace UpkeepSpells sets, however often they are drawn.
    if (spells.IsAnyActive()) {
        emitters.spellRight.Draw(10, -10, -1);
        emitters.spellRight.Draw(7.5f, -6, -1);
        emitters.spellRight.Draw(5.5f, -2, -1);
        emitters.spellRight.Draw(3.5f, 2, -1);
        emitters.spellLeft.Draw(-9.5f, -10, -1);
        emitters.spellLeft.Draw(-6.5f, -6, -1);
        emitters.spellLeft.Draw(-4.5f, -2, -1);
        emitters.spellLeft.Draw(-2.5f, 2, -1);
    }
}

// Lane flags are indexed by lane but the x positions by slot, hence the detour through LaneSlot. A
// hit shows a burst only while the damage or healing spell is active, with damage first; a held
// note shows its effect without a spell too.
void CGame::DrawLaneBursts()
{
    const CSpellState& spells = CSpellState::Instance();
    // Each burst rises where its lane is drawn.
    const auto burstX = [this](int lane) { return kLaneBurstX[noteTrack.LaneSlot(lane)]; };
    for (int lane = 0; lane < kLaneCount; ++lane) {
        if (!lanes.laneHitActive[lane])
            continue;
        if (spells.damage)
            emitters.damageNote[lane].Draw(burstX(lane), -10, -1);
        else if (spells.healing)
            emitters.healingNote[lane].Draw(burstX(lane), -8, -1);
    }
    for (int lane = 0; lane < kLaneCount; ++lane)
        if (lanes.laneHolding[lane])
            emitters.hold.Draw(burstX(lane), -10.2f, -1);
}

// Party life on the left of the board, mana on the right, growing up from its near end.
void CGame::DrawBars()
{
    const CPlayerStats& stats = CPlayerStats::Instance();
    glColor3f(0.0f, 0.0f, 0.0f);
    Quad(-0.66f, -3.0f, -0.6f, 0.0f);
    const float life = static_cast<float>(stats.partyLife);
    // Maps life from 0 to the maximum onto y from -3 to 0: with a maximum of 200, a life of 50
    // gives 0.75 - 3 = -2.25, a quarter of the bar. A maximum of zero would divide by zero, so the
    // bar is then drawn empty.
    const float lifeTop = stats.partyMaxLife > 0.0f ? 3.0f / stats.partyMaxLife * life - 3.0f : -3.0f;
    // Both limits are strict: a life of exactly half is already yellow, and exactly a quarter is
    // red.
    if (life > stats.partyHalfLife)
        glColor3f(0.0f, 0.8f, 0.1f);
    else if (life > stats.partyQuarterLife)
        glColor3f(0.8f, 0.8f, 0.0f);
    else
        glColor3f(1.0f, 0.0f, 0.2f);
    Quad(-0.65f, -3.0f, -0.6f, lifeTop);

    glColor3f(0.0f, 0.0f, 0.0f);
    Quad(0.6f, -3.0f, 0.66f, 0.0f);
    if (stats.mana < 100.0f)
        glColor3f(0.0f, 0.2f, 1.0f);
    else
        glColor3f(0.3f, 0.0f, 0.6f);
    // Mana runs from 0 to 100, so 0.03 per point fills the three units: 50 mana ends at -1.5.
    Quad(0.6f, -3.0f, 0.65f, stats.mana * 0.03f - 3.0f);
    // Colour is part of the GL state and would tint the textured quads drawn next, so it goes back
    // to white.
    glColor3f(1.0f, 1.0f, 1.0f);
}

// Slides the enemy bar and the two side frames in and returns true once both have arrived. The
// enemy bar needs 55 / 23, about 2.4 seconds from zero, and the side frames 2 seconds, so the
// enemy bar decides when the song can start.
bool CGame::DrawBarFrames(float dt)
{
    song.enemyBarSlide = std::min(song.enemyBarSlide + 23.0f * dt, 55.0f);
    song.lifeBarSlide = std::min(song.lifeBarSlide + 50.0f * dt, 100.0f);
    BeginOverlay2D();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);

    const float e = song.enemyBarSlide;
    glBindTexture(GL_TEXTURE_2D, enemyBarTexture);
    glBegin(GL_QUADS);
    glTexCoord2f(1, 0); glVertex2f(583, e);
    glTexCoord2f(0, 0); glVertex2f(215, e);
    glTexCoord2f(0, 1); glVertex2f(215, 0);
    glTexCoord2f(1, 1); glVertex2f(583, 0);
    glEnd();

    const float l = song.lifeBarSlide;
    glBindTexture(GL_TEXTURE_2D, lifeBarTexture);
    glBegin(GL_QUADS);
    // One picture serves both sides: the second quad swaps the horizontal texture coordinates to
    // mirror it. At the full slide of 100 the left piece covers x 134 to 310 and the right one 492
    // to 668.
    glTexCoord2f(1, 0); glVertex2f(410 - l, 600);
    glTexCoord2f(0, 0); glVertex2f(234 - l, 600);
    glTexCoord2f(0, 1); glVertex2f(234 - l, 294);
    glTexCoord2f(1, 1); glVertex2f(410 - l, 294);
    glTexCoord2f(0, 0); glVertex2f(568 + l, 600);
    glTexCoord2f(1, 0); glVertex2f(392 + l, 600);
    glTexCoord2f(1, 1); glVertex2f(392 + l, 294);
    glTexCoord2f(0, 1); glVertex2f(568 + l, 294);
    glEnd();

    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    RestorePerspective3D();
    // Comparing floats for equality works here because std::min returns the limit itself once the
    // sum passes it.
    return song.enemyBarSlide == 55.0f && song.lifeBarSlide == 100.0f;
}

void CGame::DrawBarLabels() const
{
    // Beside the top ends of the bars, clear of the board and its rim: the party's life on
    // the left, the mana on the right. align 1 ends the text at x, 0 starts it there.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT);
    BeginOverlay2D();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_FOG);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    struct Label {
        const char* text;
        float x;
        float align;
    };
    constexpr Label kLabels[] = {{"Life", 286.0f, 1.0f}, {"Mana", 521.0f, 0.0f}};
    constexpr float kBaseline = 312.0f;
    const CFont& font = CFont::Instance();
    for (const Label& label : kLabels) {
        const float x = label.x - label.align * font.TextWidth(label.text);
        glColor4f(0.1f, 0.05f, 0.0f, 0.8f); // a shadow, so the label reads on the wood and the scene
        font.Print(label.text, x + 1.0f, kBaseline + 1.0f);
        glColor4f(1.0f, 0.85f, 0.4f, 1.0f);
        font.Print(label.text, x, kBaseline);
    }
    RestorePerspective3D();
    glPopAttrib();
}

// The order of the tests decides only if several spell flags are set at once; CastSpells starts a
// spell only while none is active.
GLuint CGame::ActiveBoardTexture() const
{
    const CSpellState& spells = CSpellState::Instance();
    if (spells.amplify)
        return boardTextures[2];
    if (spells.damage)
        return boardTextures[3];
    if (spells.defence)
        return boardTextures[4];
    if (spells.healing)
        return boardTextures[1];
    return boardTextures[0];
}

// The board grows from its far edge at y 3 towards the player, 2 units a second, and is complete
// after 3 seconds at y -3. The result goes into song.boardReady.
bool CGame::DrawBoard(float dt)
{
    if (!noteTrack.IsPaused())
        song.boardIntroProgress = std::min(song.boardIntroProgress + 2.0f * dt, 6.0f);
    const float p = song.boardIntroProgress;
    const float o = boardOffset;
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, ActiveBoardTexture());
    glBegin(GL_QUADS);
    // The whole picture is fitted to the visible length, so it is squeezed at the start of the
    // intro and reaches its full length at p = 6.
    glTexCoord2f(1, o); glVertex3f(-0.6f, 3.0f - p, 0.0f);
    glTexCoord2f(0, o); glVertex3f(0.6f, 3.0f - p, 0.0f);
    glTexCoord2f(0, o + 1); glVertex3f(0.6f, 3.0f, 0.0f);
    glTexCoord2f(1, o + 1); glVertex3f(-0.6f, 3.0f, 0.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();

    glColor3f(0.75f, 0.75f, 0.75f);
    glBegin(GL_LINES);
    for (const auto& line : fretLines) {
        // Fret lines below the growing edge would hang in the air: at p = 2 the edge is at y 1,
        // and lines under it are skipped.
        if (line[1] < 3.0f - p)
            continue;
        glVertex3f(-line[0], line[1], 0.01f);
        glVertex3f(line[0], line[1], 0.01f);
    }
    glEnd();
    glColor3f(1.0f, 1.0f, 1.0f);
    return song.boardIntroProgress >= 6.0f;
}

// Gives the board's length that hides the scene, or -1 when its texture has alpha bits, since the
// scene must then be drawn to show through. The result depends on the active spell, whose texture
// is bound for the query.
float CGame::BoardDepthReach() const
{
    glBindTexture(GL_TEXTURE_2D, ActiveBoardTexture());
    GLint alphaBits = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
    return alphaBits > 0 ? -1.0f : std::min(song.boardIntroProgress, 6.0f);
}

// The board quad as DrawBoard draws it (its intro can only have grown by then).
void CGame::ReserveBoardDepth(float reach) const
{
    if (reach < 0.0f)
        return;
    PushBoardView();
    // Only depth is written: the colour under the board need not be right, because DrawBoard
    // paints over it.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Depth is written only while the depth test is enabled, so the test stays on and is made to
    // pass always. With the range squeezed to 0 the quad gets the nearest depth, and under GL_LESS
    // nothing drawn later can replace it.
    glDepthFunc(GL_ALWAYS);
    glDepthRange(0.0, 0.0);
    glBegin(GL_QUADS);
    glVertex3f(-0.6f, 3.0f - reach, 0.0f);
    glVertex3f(0.6f, 3.0f - reach, 0.0f);
    glVertex3f(0.6f, 3.0f, 0.0f);
    glVertex3f(-0.6f, 3.0f, 0.0f);
    glEnd();
    glDepthRange(0.0, 1.0);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPopMatrix();
}

// Unlike DrawBoard it has no intro: the full length is there at once and the picture repeats three
// times along it, which needs a texture that wraps.
void CGame::DrawCreditsBoard()
{
    const float o = boardOffset;
    glPushMatrix();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, state == kStateCredits ? boardTextures[0] : ActiveBoardTexture());
    glBegin(GL_QUADS);
    glTexCoord2f(1, o); glVertex3f(-0.6f, -3.0f, 0.0f);
    glTexCoord2f(0, o); glVertex3f(0.6f, -3.0f, 0.0f);
    glTexCoord2f(0, o + 3); glVertex3f(0.6f, 3.0f, 0.0f);
    glTexCoord2f(1, o + 3); glVertex3f(-0.6f, 3.0f, 0.0f);
    glEnd();
    glDisable(GL_TEXTURE_2D);
    glPopMatrix();

    glEnable(GL_LINE_SMOOTH);
    glColor3f(0.75f, 0.75f, 0.75f);
    glBegin(GL_LINES);
    for (const auto& line : fretLines) {
        glVertex3f(-line[0], line[1], 0.01f);
        glVertex3f(line[0], line[1], 0.01f);
    }
    glEnd();
    glDisable(GL_LINE_SMOOTH);
    glColor3f(1.0f, 1.0f, 1.0f);
}

// Moves the fret lines and the board's texture separately: in a song by the song's two speeds,
// elsewhere at a fixed slow pace the other way.
void CGame::ScrollBoard(float dt)
{
    // Offsets -3 and 0 are whole picture lengths apart and show the same part of a repeating
    // texture.
    if (boardOffset <= -3.0f)
        boardOffset = 0.0f;
    if (!noteTrack.IsPaused()) {
        for (auto& line : fretLines) {
            line[1] += state == kStatePlaying ? -dt * song.scrollSpeed : dt * 0.4f;
            // Shifting by the board's full length keeps the overshoot, so the lines stay evenly
            // spaced: a line at -3.1 comes back at 2.9.
            if (line[1] < -3.0f)
                line[1] += 6.0f;
            if (line[1] > 3.0f)
                line[1] -= 6.0f;
        }
    }
    if (state == kStatePlaying)
        boardOffset += dt * song.boardScrollRate;
    else
        boardOffset -= dt * 0.2f;
}
