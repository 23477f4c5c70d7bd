/*
 * Copies the window's pixels into an off-screen frame buffer and back, so that an unchanged start
 * of a frame need not be drawn again. A caller describes the current GL state as a view, tries
 * Restore with it, and on false draws and hands the same view to Keep. Every public method first
 * checks whether the GL context was replaced. A failed copy sets a flag that stops further
 * attempts until the context changes.
 */
#define GL_GLEXT_PROTOTYPES // the frame buffer object entry points (GL 3.0)
#include "scene/StaticSceneCache.h"

#include "platform/Window.h"
#include "scene/SceneObject.h"
#include "scene/ScreenCopy.h"

#include <GL/glext.h>

namespace {

// The depth (and stencil) storage the window's own has: a copy between frame buffers needs
// the same format on both sides. 0 when there is none to match.
GLenum WindowDepthFormat(GLint depthBits, GLint stencilBits)
{
    // With a stencil only the packed formats can match: 24 and 8 bits give GL_DEPTH24_STENCIL8,
    // while 16 bits of depth beside a stencil give 0, which makes MakeTarget fail.
    if (stencilBits > 0)
        return depthBits == 24 ? GL_DEPTH24_STENCIL8 : depthBits == 32 ? GL_DEPTH32F_STENCIL8 : 0;
    switch (depthBits) {
    case 16: return GL_DEPTH_COMPONENT16;
    case 24: return GL_DEPTH_COMPONENT24;
    case 32: return GL_DEPTH_COMPONENT32;
    default: return 0;
    }
}

} // namespace

bool CStaticSceneCache::Restore(const StaticSceneView& view)
{
    FollowContext();
    if (!kept || !(view == keptView))
        return false;
    // Named upside down: the window keeps its top row first, the frame buffer its bottom row,
    // and only an upside-down copy is a copy of rows as they are.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The destination's y runs from height to 0: at height 600, row 0 of the buffer lands in row
    // 599 of the window. GL_NEAREST is the only filter GL accepts when depth or stencil is copied.
    glBlitFramebuffer(0, 0, view.width, view.height, 0, view.height, view.width, 0, copied, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The skipped drawing would have changed the blend function, and what is drawn next may count
    // on that.
    glBlendFunc(static_cast<GLenum>(keptBlend[0]), static_cast<GLenum>(keptBlend[1]));
    return true;
}

void CStaticSceneCache::Keep(const StaticSceneView& view)
{
    FollowContext();
    // Cleared before the copy, since the copy overwrites the old pixels and may fail halfway; it
    // is set again only once pixels, blend function and view belong together.
    kept = false;
    if (!CopyWindowIn(view.width, view.height))
        return;
    glGetIntegerv(GL_BLEND_SRC, &keptBlend[0]);
    glGetIntegerv(GL_BLEND_DST, &keptBlend[1]);
    keptView = view;
    kept = true;
}

void CStaticSceneCache::Prepare()
{
    FollowContext();
    // The buffers are about to receive pixels that belong to no view.
    kept = false;
    int width = 0, height = 0;
    platform::DrawableSize(width, height);
    CopyWindowIn(width, height);
}

bool CStaticSceneCache::CopyWindowIn(int width, int height)
{
    if (unsupported)
        return false;
    if (!FramebufferCopiesSupported() || !MakeTarget(width, height)) {
        // Remembered so that a failure is not repeated each frame. Forget leaves this flag alone;
        // FollowContext clears it.
        unsupported = true;
        DeleteNames();
        return false;
    }
    // Errors left by earlier GL calls are drained, so that the check after the copy reports only
    // this copy.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer); // upside down, as Restore copies it back
    glBlitFramebuffer(0, 0, width, height, 0, height, width, 0, copied, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) {
        unsupported = true;
        DeleteNames();
        return false;
    }
    return true;
}

void CStaticSceneCache::Forget()
{
    FollowContext();
    DeleteNames();
    kept = false;
}

void CStaticSceneCache::FollowContext()
{
    // Cheap when nothing changed, so it can open every public method; it must run before any
    // stored name is used or deleted.
    if (context == platform::ContextNumber())
        return;
    // The names of an older context may name other objects in this one: dropped, not deleted.
    context = platform::ContextNumber();
    framebuffer = colour = depth = 0;
    targetWidth = targetHeight = 0;
    unsupported = false;
    kept = false;
}

bool CStaticSceneCache::MakeTarget(int width, int height)
{
    // A target still standing here was found complete, because CopyWindowIn deletes one that was
    // not.
    if (framebuffer != 0 && width == targetWidth && height == targetHeight)
        return true;
    DeleteNames();
    GLint alphaBits = 0, depthBits = 0, stencilBits = 0, boundTexture = 0;
    // These sizes describe the bound draw frame buffer, so they are read while that is still the
    // window's.
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    const GLenum depthFormat = WindowDepthFormat(depthBits, stencilBits);
    if (width <= 0 || height <= 0 || depthFormat == 0)
        return false;
    // Both copy directions use this mask, so it has to agree with the attachments made below.
    copied = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (stencilBits > 0 ? GL_STENCIL_BUFFER_BIT : 0u);

    // Blue first, as the window keeps its pixels: the copies are then rows of memory.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
    glGenTextures(1, &colour);
    glBindTexture(GL_TEXTURE_2D, colour);
    // The default filter expects mipmaps, and this texture has only level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    // A packed depth and stencil format goes to the combined attachment point, a plain depth
    // format to the depth one.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, stencilBits > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Stored even when the target is incomplete; the caller then deletes it, which sets the size
    // back to 0.
    targetWidth = width;
    targetHeight = height;
    return complete;
}

void CStaticSceneCache::DeleteNames()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (depth != 0)
        glDeleteRenderbuffers(1, &depth);
    if (colour != 0)
        glDeleteTextures(1, &colour);
    framebuffer = colour = depth = 0;
    targetWidth = targetHeight = 0;
}

StaticSceneView CurrentStaticSceneView(const std::array<GLfloat, 16>& boardModelView, float boardDepthReach,
                                       unsigned sceneListChanges, std::span<CSceneObject* const> objects)
{
    StaticSceneView view;
    view.boardModelView = boardModelView;
    glGetFloatv(GL_MODELVIEW_MATRIX, view.sceneModelView.data());
    glGetFloatv(GL_PROJECTION_MATRIX, view.projection.data());
    glGetIntegerv(GL_VIEWPORT, view.viewport.data());
    platform::DrawableSize(view.width, view.height);
    view.boardDepthReach = boardDepthReach;
    // The last three slots are placeholders that the queries below fill.
    view.state = {glIsEnabled(GL_FOG), glIsEnabled(GL_LIGHTING), glIsEnabled(GL_ALPHA_TEST), 0, 0, 0};
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &view.state[3]);
    glGetIntegerv(GL_BLEND_SRC, &view.state[4]);
    glGetIntegerv(GL_BLEND_DST, &view.state[5]);
    view.sceneListChanges = sceneListChanges;
    for (const CSceneObject* object : objects) {
        // The vectors grow by one texture and 16 floats per object, so views with different object
        // counts never compare equal.
        view.textures.push_back(object->Texture());
        view.transforms.insert(view.transforms.end(), object->Transform().Data(), object->Transform().Data() + 16);
    }
    return view;
}
