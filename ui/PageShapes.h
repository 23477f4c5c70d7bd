#pragma once
// Plain shapes the C++-drawn pages put on the layout grid (y down), in the current colour.
#include <GL/gl.h>

inline void FillRect(float left, float top, float right, float bottom)
{
    glBegin(GL_QUADS);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
}

inline void OutlineRect(float left, float top, float right, float bottom)
{
    glBegin(GL_LINE_LOOP);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
}
