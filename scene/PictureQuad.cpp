/*
 * Immediate-mode drawing of one quad, with v at 1 on the top edge and 0 on the bottom.
 */
#include "scene/PictureQuad.h"

#include <GL/gl.h>

void DrawPictureQuad(float left, float top, float right, float bottom)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0, 1); glVertex2f(left, top);
    glTexCoord2f(1, 1); glVertex2f(right, top);
    glTexCoord2f(1, 0); glVertex2f(right, bottom);
    glTexCoord2f(0, 0); glVertex2f(left, bottom);
    glEnd();
}
