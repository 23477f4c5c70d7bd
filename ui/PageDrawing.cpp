/*
 * Sets OpenGL colours and blend state and emits plain rectangles and text for the pages. The shape
 * and text helpers draw in whatever colour is current, so a caller sets the colour first and draws
 * second. BeginPage and OverlayPanel also switch GL state and leave it switched for the drawing
 * that follows.
 */
#include "ui/PageDrawing.h"

#include "media/Font.h"

#include <GL/gl.h>

namespace page_drawing {

void Print(std::string_view text, float x, float y) { CFont::Instance().Print(text, x, y); }

void BeginPage(std::string_view title, float x)
{
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Leaves the title colour current, so a page picks its own colour before its next text.
    Title();
    Print(title, x, 140);
}
void Ink(float alpha) { glColor4f(0.25f, 0.17f, 0.1f, alpha); }
void Highlight() { glColor4f(0.7f, 0.1f, 0.05f, 1.0f); }
void Title() { glColor4f(0.3f, 0.15f, 0.05f, 1.0f); }

void FillRect(float left, float top, float right, float bottom)
{
    glBegin(GL_QUADS);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
}

void OverlayPanel(float left, float top, float right, float bottom)
{
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(0.12f, 0.07f, 0.03f, 1.0f);
    FillRect(left, top, right, bottom);
    glColor4f(0.85f, 0.65f, 0.25f, 1.0f);
    // y grows downwards, so both gold bands lie inside the dark fill and must be drawn after it.
    FillRect(left, top, right, top + 3.0f);
    FillRect(left, bottom - 3.0f, right, bottom);
    glColor4f(0.95f, 0.85f, 0.6f, 1.0f);
}

void PrintCentred(std::string_view text, float y)
{
    const CFont& font = CFont::Instance();
    // Text 100 wide starts at 350 and ends at 450.
    font.Print(text, 400.0f - 0.5f * font.TextWidth(text), y);
}

void OutlineRect(float left, float top, float right, float bottom)
{
    glBegin(GL_LINE_LOOP);
    glVertex2f(left, top);
    glVertex2f(right, top);
    glVertex2f(right, bottom);
    glVertex2f(left, bottom);
    glEnd();
}

} // namespace page_drawing
