// CWorldMap's drawing: the quest map with its markers, or the free-play list.
#include "quest/WorldMap.h"

#include "media/Font.h"
#include "scene/GLState.h"
#include "scene/SceneRegistry.h"
#include "ui/MenuSystem.h"
#include "ui/MenuSystemInternal.h"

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

// The song list shows the selection and up to five titles on either side.
constexpr int kListReach = 5;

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
        font.Print(entry.title, -1.9f, -1.0f);
        font.Print("As Performed by:", -1.7f, -1.25f);
        font.Print(entry.performer, -1.0f, -1.25f);
        font.Print(entry.levelName, -1.5f, -1.5f);
    }
    glPopMatrix();
    glEnable(GL_BLEND);
    glEnable(GL_FOG);
    RestorePerspective3D();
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

    glPushMatrix();
    const CFont& font = CFont::Instance();
    for (int i = -kListReach; i <= kListReach; ++i) {
        const int index = selectedLevel + i;
        if (index < 0 || index > LastRow())
            continue;
        const char* title = index > lastLevel ? kYourSongsRow : levels[static_cast<size_t>(index)].title;
        if (i == 0) {
            glColor3f(1.0f, 0.0f, 0.0f);
            font.Print(title, -0.3f, 0.0f);
        } else {
            glColor3f(0.0f, 0.0f, 0.0f);
            font.Print(title, -0.4f, -0.02f * static_cast<float>(i));
        }
    }
    glPopMatrix();
    RestorePerspective3D();
}
