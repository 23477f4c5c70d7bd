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

void CSceneObject::Draw()
{
    if (!mesh)
        return;
    glPushMatrix();
    glEnable(GL_BLEND);
    glColor4f(0.0f, 0.0f, 0.0f, Alpha());
    glMultMatrixf(transform.Data());

    glBindTexture(GL_TEXTURE_2D, texture);
    mesh->DrawGeometry();

    glDisable(GL_BLEND);
    glPopMatrix();
    timer.Start();
}

void CSceneObject::Skin(CSkeleton& bindSkeleton, CSkeleton& animatedSkeleton)
{
    if (mesh)
        SkinVertices(mesh->Positions(), mesh->Influences(), bindSkeleton, animatedSkeleton, mesh->SkinnedPositions());
}
