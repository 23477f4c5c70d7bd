// CWorldMap's drawing: the quest map with its markers, or the free-play list.
#include "quest/WorldMap.h"

#include "media/Font.h"
#include "scene/GLState.h"
#include "scene/SceneRegistry.h"
#include "ui/MenuSystem.h"
#include "ui/MenuSystemInternal.h"

#include <string>

namespace {

struct Hint {
    int picture; // of the menu system
    float left, top, right, bottom;
};

constexpr Hint kHints[] = {
    {menu::kSelectPicture, 396, 530, 563, 582},
    {menu::kBackPicture, 586, 530, 753, 582},
    {menu::kUpDownPicture, 461, 29, 694, 81},
};

// The song list shows the selection and up to five songs on either side, in rows of
// columns on the scroll of the free-play picture (which spans x 40..760, y 168..476).
constexpr int kListReach = 5;
constexpr float kListRowPixels = 18.0f;
constexpr float kListHeadingBaseline = 206.0f;
constexpr float kListSelectedBaseline = 330.0f;

struct ListColumn {
    const char* heading;
    float x; // left edge of the column's texts
};
enum ListColumnIndex { kTitleColumn, kPerformerColumn, kLengthColumn, kDifficultyColumn, kBestColumn };
constexpr ListColumn kListColumns[] = {
    {"Song", 70}, {"Performer", 300}, {"Length", 500}, {"Difficulty", 570}, {"Best", 670},
};

GLint CurrentTextureEnvironment()
{
    GLint mode = GL_MODULATE;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    return mode;
}

void SetTextureEnvironment(GLint mode) { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, mode); }

} // namespace

void CWorldMap::Render()
{
    // The pictures and the hints show their own colours. The mode the last picture
    // loader left is put back for the screens that draw with it.
    const GLint environment = CurrentTextureEnvironment();
    ReadPicturesOnce(); // inside the pass: its loader's environment is put back with it
    if (freePlay)
        RenderFreePlayList();
    else
        RenderQuestMap();
    SetTextureEnvironment(environment);
}

void CWorldMap::DrawBackground(int picture, float left, float bottom, float right, float top, float z) const
{
    glBindTexture(GL_TEXTURE_2D, pictures[picture]);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0); glVertex3f(left, bottom, z);
    glTexCoord2f(1, 0); glVertex3f(right, bottom, z);
    glTexCoord2f(1, 1); glVertex3f(right, top, z);
    glTexCoord2f(0, 1); glVertex3f(left, top, z);
    glEnd();
}

void CWorldMap::DrawHints() const
{
    BeginOverlay2D();
    const CMenuSystem& menuSystem = CMenuSystem::Instance();
    for (const Hint& hint : kHints)
        menuSystem.DrawPicture(hint.picture, hint.left, hint.top, hint.right, hint.bottom, 1.0f);
}

void CWorldMap::RenderQuestMap()
{
    // The map is drawn without fog, so that it looks the same whatever the screen before
    // left the fog switch at.
    glDisable(GL_FOG);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    camera.Apply();
    SetTextureEnvironment(GL_REPLACE);
    DrawBackground(kWoodPicture, -7, -6, 7, 8, -7.5f / zoom);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    DrawBackground(kMapPicture, -4, -3, 4, 3, -5.5f / zoom);
    DrawHints();
    RestorePerspective3D();
    glPopMatrix();

    // The markers stand in a fixed frame tilted towards the viewer, not in the map camera's.
    PushBoardView();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    SetTextureEnvironment(GL_REPLACE);
    CSceneRegistry::Instance().DrawSceneList();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);

    if (selectedLevel >= 0 && selectedLevel < static_cast<int>(levels.size())) {
        const LevelEntry& entry = levels[static_cast<size_t>(selectedLevel)];
        const CFont& font = CFont::Instance();
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        // On the screen's grid, below the map, at one margin; the performer follows its label.
        BeginOverlay2D();
        constexpr float kMargin = 55.0f;
        constexpr const char* kPerformedBy = "As Performed by:";
        font.Print(entry.title, kMargin, 522.0f);
        font.Print(kPerformedBy, kMargin, 548.0f);
        font.Print(entry.performer, kMargin + font.TextWidth(kPerformedBy) + 8.0f, 548.0f);
        font.Print(entry.levelName, kMargin, 574.0f);
    }
    glPopMatrix();
    glEnable(GL_BLEND);
    glEnable(GL_FOG);
    RestorePerspective3D();
}

void CWorldMap::PrintFreePlayRow(const LevelEntry& entry, float baseline) const
{
    const CFont& font = CFont::Instance();
    font.Print(entry.title, kListColumns[kTitleColumn].x, baseline);
    font.Print(entry.performer, kListColumns[kPerformerColumn].x, baseline);
    font.Print(FormatSongLength(entry.figures.lengthSeconds), kListColumns[kLengthColumn].x, baseline);
    font.Print(RatingName(entry.figures.rating), kListColumns[kDifficultyColumn].x, baseline);
    const std::string best = entry.figures.bestScore ? std::to_string(entry.figures.bestScore) : "-";
    font.Print(best, kListColumns[kBestColumn].x, baseline);
}

void CWorldMap::RenderFreePlayList()
{
    glDisable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    glColor4f(0.0f, 0.0f, 0.0f, 1.0f);
    SetTextureEnvironment(GL_REPLACE);
    DrawBackground(kFreePlayPicture, -3.8f, -2.85f, 3.8f, 3.0f, -5.5f / zoom);
    glPopMatrix();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_FOG);

    // The list in the 800 by 600 grid, on the scroll of the picture: a heading, then the
    // selection with up to five songs on either side, each a row of columns.
    BeginOverlay2D();
    const CFont& font = CFont::Instance();
    glColor3f(0.35f, 0.2f, 0.08f);
    for (const ListColumn& column : kListColumns)
        font.Print(column.heading, column.x, kListHeadingBaseline);
    for (int i = -kListReach; i <= kListReach; ++i) {
        const int index = selectedLevel + i;
        if (index < 0 || index > LastRow())
            continue;
        if (i == 0)
            glColor3f(0.75f, 0.05f, 0.02f);
        else
            glColor3f(0.0f, 0.0f, 0.0f);
        const float baseline = kListSelectedBaseline + kListRowPixels * static_cast<float>(i);
        if (index > lastLevel)
            font.Print(kYourSongsRow, kListColumns[kTitleColumn].x, baseline);
        else
            PrintFreePlayRow(levels[static_cast<size_t>(index)], baseline);
    }
    RestorePerspective3D();
}
