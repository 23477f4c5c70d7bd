/*
 * Draws a mesh under its own transform and works out its opacity, which depends on the mesh's
 * texture path. The timer restarts at the end of each draw, so a running fade advances by the time
 * between draws.
 */
#include "scene/SceneObject.h"

#include "scene/SceneMesh.h"

#include <algorithm>

namespace {
constexpr float kPhantomAlpha = 0.5f;
constexpr float kFadePerSecond = 0.5f;
} // namespace

CSceneObject::CSceneObject(CSceneMesh* mesh) : mesh(mesh) { timer.Start(); }

void CSceneObject::Rotate(float ax, float ay, float az)
{
    transform.RotateX(ax);
    transform.RotateY(ay);
    transform.RotateZ(az);
}

// Needs a mesh, which Draw checks first. Progress grows by 0.5 a second, so a fade takes two
// seconds of drawing: after one second progress is 0.5 and alpha 0.25.
float CSceneObject::Alpha()
{
    if (mesh->TexturePath() != kPhantomTexturePath)
        return 1.0f;
    if (!fading) {
        fadeProgress = 0.0f;
        return kPhantomAlpha;
    }
    fadeProgress += kFadePerSecond * static_cast<float>(timer.GetElapsedSeconds());
    timer.Start();
    fadeProgress = std::min(fadeProgress, 1.0f);
    return Lerp(kPhantomAlpha, 0.0f, fadeProgress);
}

// The Phantom counts as changing even before its fade starts, since StartFade may come at any
// time.
bool CSceneObject::DrawsAlike() const
{
    return !mesh || (mesh->Influences().empty() && mesh->TexturePath() != kPhantomTexturePath);
}

void CSceneObject::Draw()
{
    if (!mesh)
        return;
    glPushMatrix();
    const float alpha = Alpha();
    glColor4f(0.0f, 0.0f, 0.0f, alpha);
    glMultMatrixf(transform.Data());

    glBindTexture(GL_TEXTURE_2D, texture);
    // Asked once per texture name, so the texture's image must be uploaded before the first draw;
    // SetTexture causes a new query.
    if (!textureAlphaKnown) {
        GLint alphaBits = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
        textureHasAlpha = alphaBits > 0;
        textureAlphaKnown = true;
    }
    // Without an alpha channel every fragment is as opaque as the colour: blending an opaque
    // one changes nothing and only costs the software renderer a read of every pixel.
    if (textureHasAlpha || alpha < 1.0f)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    mesh->DrawGeometry();

    glDisable(GL_BLEND);
    glPopMatrix();
    // Restarted without a fade too, so the first fade step counts from the last draw.
    timer.Start();
}

// The result is stored in the mesh, so other objects showing the same mesh change with it.
void CSceneObject::Skin(CSkeleton& bindSkeleton, CSkeleton& animatedSkeleton)
{
    if (mesh)
        SkinVertices(mesh->Positions(), mesh->Influences(), bindSkeleton, animatedSkeleton, mesh->SkinnedPositions());
}
