/*
 * Each projection set-up replaces the viewport and projection, then ends with GL_MODELVIEW
 * selected and reset, so transforms that follow act on objects. PushBoardView relies on that,
 * since glPushMatrix saves whichever stack is current.
 */
#include "scene/GLState.h"

#include "media/ScreenLayout.h"

#include <GL/gl.h>
#include <GL/glu.h>

void SetPixelProjection(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, height, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SetPerspectiveProjection(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / height, static_cast<double>(0.1f), 500.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SetLayoutProjection()
{
    const PixelRect layout = LayoutRect();
    glViewport(layout.x, layout.y, layout.width, layout.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, kLayoutWidth, kLayoutHeight, 0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SetScreenPerspective() { SetPerspectiveProjection(ScreenWidth(), ScreenHeight()); }

void EnableSceneFog()
{
    glEnable(GL_FOG);
    const GLfloat colour[4] = {0.05f, 0.05f, 0.05f, 0.1f};
    glFogfv(GL_FOG_COLOR, colour);
    // Halfway between the two distances, at 5.25, a fragment is half fog.
    glFogf(GL_FOG_START, 2.0f);
    glFogf(GL_FOG_END, 8.5f);
    glFogi(GL_FOG_MODE, GL_LINEAR);
}

void PushBoardView()
{
    glPushMatrix();
    glTranslatef(0.0f, 0.0f, -4.7f);
    // Issued after the translation, so the tilt turns the board about its own origin 4.7 units
    // ahead, not about the eye.
    glRotatef(-75.0f, 1.0f, 0.0f, 0.0f);
}
