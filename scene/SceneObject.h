#pragma once
// A scene mesh placed in the world with its own transform and texture. Created by the scene
// registry, which owns it and the mesh; the shown flag is kept for the owners (the note
// track, the level scene) and is not read by drawing.
#include "app/Timer.h"
#include "scene/Matrix4.h"

#include <GL/gl.h>

class CSceneMesh;
class CSkeleton;

class CSceneObject {
public:
    // The Phantom's mesh is drawn half transparent and fades out once its fade is started.
    static constexpr const char* kPhantomTexturePath = "Assets/Images/Textures/KZ_Phantom_Texture.tga";

    explicit CSceneObject(CSceneMesh* mesh);
    virtual ~CSceneObject() = default;

    void SetTranslation(float x, float y, float z) { transform.SetTranslation(x, y, z); }
    void Scale(float x, float y, float z) { transform.Scale(x, y, z); }
    // RotateX(ax), RotateY(ay), RotateZ(az), radians, post-multiplied.
    void Rotate(float ax, float ay, float az);
    Matrix4& Transform() { return transform; }
    const Matrix4& Transform() const { return transform; }

    // Draws the mesh's skinned positions with the object's texture and transform under the
    // current model-view matrix, blended where that shows (a texture with an alpha channel,
    // or the Phantom's transparency); the blend function and texture environment are the
    // caller's. Blending is off afterwards. An object without a mesh draws nothing.
    void Draw();
    // Re-skins the mesh from the two skeletons (bind pose and animated pose).
    void Skin(CSkeleton& bindSkeleton, CSkeleton& animatedSkeleton);

    // True when Draw shows the same pixels in every frame with the same transform, texture
    // and view: a mesh that is not skinned and does not fade (an object without one draws
    // nothing, always).
    bool DrawsAlike() const;
    CSceneMesh* Mesh() const { return mesh; }
    GLuint Texture() const { return texture; }
    void SetTexture(GLuint name)
    {
        texture = name;
        textureAlphaKnown = false;
    }
    bool IsShown() const { return shown; }
    void SetShown(bool show) { shown = show; }
    // Once started, the fade stays on for the object's life.
    void StartFade() { fading = true; }
    bool IsFading() const { return fading; }
    float FadeProgress() const { return fadeProgress; }

private:
    float Alpha();

    bool shown = false;
    bool fading = false;
    float fadeProgress = 0.0f;
    CTimer timer;
    GLuint texture = 0;
    bool textureAlphaKnown = false; // whether textureHasAlpha was read for this texture
    bool textureHasAlpha = false;
    Matrix4 transform;
    CSceneMesh* mesh;
};
