#pragma once
// Keeps the start of a song frame (the cleared window, the board's reserved depth and the
// level's scene objects that never move) as colour and depth, and copies it back instead of
// drawing it again while nothing it was drawn from changed. The camera holds a shot for
// seconds, and with Mesa's software renderer those pixels are half of a song frame, the copy
// a few rows of memory.
#include <GL/gl.h>

#include <array>
#include <span>
#include <vector>

class CSceneObject;

// Everything the kept pixels were drawn from: equal views draw equal pixels.
struct StaticSceneView {
    std::array<GLfloat, 16> boardModelView{}; // where the board's depth is reserved
    std::array<GLfloat, 16> sceneModelView{}; // where the scene objects are drawn
    std::array<GLfloat, 16> projection{};
    std::array<GLint, 4> viewport{};
    int width = 0; // the window's drawable
    int height = 0;
    float boardDepthReach = 0; // -1 when no depth is reserved
    // Switches and modes the objects' fragments depend on: fog, lighting, alpha test, the
    // texture environment and the blend function.
    std::array<GLint, 6> state{};
    unsigned sceneListChanges = 0;
    // The objects' textures and transforms, in list order.
    std::vector<GLuint> textures;
    std::vector<GLfloat> transforms;

    bool operator==(const StaticSceneView&) const = default;
};

class CStaticSceneCache {
public:
    // Copies the colour and depth kept for view into the window's back buffer, with the
    // blend function drawing them left; false when none is kept for it.
    bool Restore(const StaticSceneView& view);
    // Keeps the back buffer's colour and depth, just drawn for view. A driver that cannot
    // copy them is not asked again in this context.
    void Keep(const StaticSceneView& view);
    // Makes the buffers for the window's size and copies into them once, keeping nothing: the
    // software renderer builds its code for that copy the first time (about 60 ms), which then
    // happens here, on the loading page, rather than in the song's first frame.
    void Prepare();
    // Drops what is kept and its GL objects.
    void Forget();

private:
    void FollowContext();
    bool MakeTarget(int width, int height);
    // The window's colour and depth into the buffers; false when the driver cannot.
    bool CopyWindowIn(int width, int height);
    void DeleteNames();

    unsigned context = 0; // the context the names below belong to
    bool unsupported = false;
    bool kept = false;
    StaticSceneView keptView;
    std::array<GLint, 2> keptBlend{};
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    GLbitfield copied = 0;
};

// The view the current GL state draws the objects in (the scene's model-view matrix is the
// current one) with the board's depth reserved where given; sceneListChanges tells a list
// that changed since.
StaticSceneView CurrentStaticSceneView(const std::array<GLfloat, 16>& boardModelView, float boardDepthReach,
                                       unsigned sceneListChanges, std::span<CSceneObject* const> objects);
