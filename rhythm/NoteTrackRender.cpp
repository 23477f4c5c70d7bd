// Drawing of the hold tails, fret buttons and hit flashes in the fretboard's 3D view.
#include "rhythm/NoteTrack.h"

#include "rhythm/NoteTrackInternal.h"
#include "rhythm/SpellState.h"

#include <GL/gl.h>

#include <algorithm>

using namespace notetrack;

namespace {

constexpr float kSlashOverlaySeconds = 0.4f;
constexpr float kFlashSeconds = 0.1f;
constexpr float kSpellFlashSeconds = 0.2f; // while healing or damage is active
// Hold tails are cut off at this height, and open notes above it are not drawn yet.
constexpr float kBoardTopY = 3.0f;
constexpr float kTrackZ = 0.01f;

struct Colour {
    float r, g, b;
};

// The colour goes by the tail's own lane, while RenderHoldTails places the quad by LaneSlot, so a
// lane keeps its colour wherever it is drawn. A tail that is not held is grey in every lane.
Colour TailColour(int lane, bool held)
{
    if (!held)
        return {0.5f, 0.5f, 0.5f};
    switch (lane) {
    case 0: return {0.0f, 1.0f, 0.0f};
    case 1: return {1.0f, 0.0f, 0.0f};
    case 2: return {1.0f, 1.0f, 0.0f};
    case 3: return {0.0f, 0.0f, 1.0f};
    case 4: return {1.0f, 0.5f, 0.25f};
    default: return {1.0f, 1.0f, 1.0f};
    }
}

// Pair each call with EndBlendedTextures: that one switches both states off rather than restoring
// what was set before.
void BeginBlendedTextures()
{
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void EndBlendedTextures()
{
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
}

void ButtonQuad(GLuint texture, float left, float right, float bottom, float top)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex3f(left, bottom, kTrackZ);
    glTexCoord2f(1.0f, 0.0f);
    glVertex3f(right, bottom, kTrackZ);
    glTexCoord2f(1.0f, 1.0f);
    glVertex3f(right, top, kTrackZ);
    glTexCoord2f(0.0f, 1.0f);
    glVertex3f(left, top, kTrackZ);
    glEnd();
}

// The open note's bar spans the five fret buttons.
constexpr float kOpenBarLeft = -0.6f;
// The outer lane centres lie at -0.47 and 0.47, so the bar reaches 0.13 past them on both sides.
constexpr float kOpenBarRight = 0.6f;
constexpr float kOpenBarHalfHeight = 0.06f;

constexpr Colour kOpenColour = {0.75f, 0.35f, 1.0f};

} // namespace

// Call this once a frame: dt, in seconds, advances the slash and flash timers here, so a second
// call would shorten both effects.
void CNoteTrack::Render(float dt)
{
    // The slash timer runs while a slash shows; each hit that starts one resets it.
    if (spells->slashOverlay)
        spells->slashTimer += dt;
    RenderHoldTails();
    RenderOpenNotes();
    RenderFretButtons();
    // HitNote sets flashAny, and RenderHitFlashes works it out again when it is done.
    if (flashAny)
        RenderHitFlashes(dt);
    if (spells->slashOverlay) {
        spells->DrawSlashOverlay();
        // Tested after drawing, so even a frame longer than the limit shows the slash once. With
        // frames of 0.15 s the timer reads 0.15, 0.30 and 0.45: three drawings, then off.
        if (spells->slashTimer > kSlashOverlaySeconds) {
            spells->slashOverlay = false;
            spells->slashTimer = 0.0f;
        }
    }
}

void CNoteTrack::RenderHoldTails()
{
    // Tails are flat colours, whatever the caller left enabled.
    glDisable(GL_TEXTURE_2D);
    for (const std::unique_ptr<CHoldTail>& tail : tails) {
        if (!tail)
            continue;
        // Both flags are needed. ReleaseAllTails clears only the lane and open flags, and a lane
        // flag alone would also light a later tail in the same lane that was not hit. HeldTailsEnd
        // uses the same test, so a coloured tail is one that can score.
        const bool held = tail->held && (tail->open ? openHold : laneHold[tail->lane]);
        const Colour colour = tail->open && held ? kOpenColour : TailColour(tail->lane, held);
        const float left = 0.235f * static_cast<float>(LaneSlot(tail->lane)) - 0.5f;
        const float right = 0.235f * static_cast<float>(LaneSlot(tail->lane)) - 0.44f;
        // The length is in seconds and becomes units through the scroll speed. At 3 units a
        // second, a 2 s tail starting at -1 would end at 5 and is cut to 3.
        const float end = std::min(tail->y + static_cast<float>(noteSpeed) * board.noteSpeed * tail->length, kBoardTopY);
        glColor3f(colour.r, colour.g, colour.b);
        glBegin(GL_QUADS);
        glVertex3f(left, tail->y, kTrackZ);
        glVertex3f(right, tail->y, kTrackZ);
        glVertex3f(right, end, kTrackZ);
        glVertex3f(left, end, kTrackZ);
        glEnd();
    }
}

void CNoteTrack::RenderOpenNotes()
{
    glDisable(GL_TEXTURE_2D);
    glColor3f(kOpenColour.r, kOpenColour.g, kOpenColour.b);
    for (const std::unique_ptr<CNote>& note : active) {
        // HitNote empties the slot of a strummed note, and keeps a hammered-on one as struck until
        // the miss line; neither may be drawn.
        if (!note || !note->open || note->struck || note->y > kBoardTopY)
            continue;
        glBegin(GL_QUADS);
        glVertex3f(kOpenBarLeft, note->y - kOpenBarHalfHeight, kTrackZ);
        glVertex3f(kOpenBarRight, note->y - kOpenBarHalfHeight, kTrackZ);
        glVertex3f(kOpenBarRight, note->y + kOpenBarHalfHeight, kTrackZ);
        glVertex3f(kOpenBarLeft, note->y + kOpenBarHalfHeight, kTrackZ);
        glEnd();
    }
}

void CNoteTrack::RenderFretButtons()
{
    BeginBlendedTextures();
    for (int i = 0; i < kLaneCount; ++i) {
        const CFretButton& button = buttons[i];
        ButtonQuad(textures[button.textureSlot], button.xLeft, button.xRight, button.yBottom, button.yTop);
        if (button.pressed)
            ButtonQuad(textures[kPressedSlot + i], button.xLeft, button.xRight, button.yBottom, button.yTop);
    }
    EndBlendedTextures();
}

void CNoteTrack::RenderHitFlashes(float dt)
{
    BeginBlendedTextures();
    // Chosen anew each frame, so a flash 0.15 s old goes on while healing or damage is active, and
    // ends in this frame if neither is.
    const float limit = spells->healing || spells->damage ? kSpellFlashSeconds : kFlashSeconds;
    for (int i = 0; i < kLaneCount; ++i) {
        // The time counts while the flash shows; its hit reset it.
        if (flashOn[i])
            flashTime[i] += dt;
        bool switchOff = false;
        if (flashTime[i] > limit) {
            lanes->laneHitActive[i] = false;
            flashTime[i] = 0.0f;
            // The flag is cleared only after the quad is drawn, so a flash appears at least once
            // however long the frame was.
            switchOff = true;
        }
        if (flashOn[i]) {
            const float left = 0.235f * static_cast<float>(LaneSlot(i)) - 0.57f;
            const float right = 0.235f * static_cast<float>(LaneSlot(i)) - 0.23f;
            const float low = buttons[i].yBottom + 0.05f;
            const float high = buttons[i].yTop - 0.15f;
            // The quad leans towards the viewer.
            glBindTexture(GL_TEXTURE_2D, textures[kFlashSlot + i]);
            glBegin(GL_QUADS);
            glTexCoord2f(0.0f, 0.0f);
            glVertex3f(left, low, -0.1f);
            glTexCoord2f(1.0f, 0.0f);
            glVertex3f(right, low, -0.1f);
            glTexCoord2f(1.0f, 1.0f);
            glVertex3f(right, high, 0.275f);
            glTexCoord2f(0.0f, 1.0f);
            glVertex3f(left, high, 0.275f);
            glEnd();
        }
        if (switchOff)
            flashOn[i] = false;
    }
    flashAny = std::any_of(std::begin(flashOn), std::end(flashOn), [](bool on) { return on; });
    EndBlendedTextures();
}
