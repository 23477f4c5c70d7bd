#define GL_GLEXT_PROTOTYPES // the frame buffer object entry points (GL 3.0)
#include "scene/ScreenCopy.h"

#include "media/ScreenLayout.h"

#include <GL/gl.h>
#include <GL/glext.h>

bool FramebufferCopiesSupported()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && version[0] >= '3' && version[0] <= '9';
}

namespace {

// The frame buffer the pictures are read through, of the current context: a name from an
// earlier context is no frame buffer in a new one, so it is made again there.
GLuint ReadFramebuffer()
{
    static GLuint framebuffer = 0;
    if (framebuffer == 0 || !glIsFramebuffer(framebuffer))
        glGenFramebuffers(1, &framebuffer);
    return framebuffer;
}

} // namespace

bool CopyPictureToLayout(unsigned int texture)
{
    if (!FramebufferCopiesSupported())
        return false;
    const PixelRect layout = LayoutRect();
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (width != layout.width || height != layout.height || layout.width != kLayoutWidth ||
        layout.height != kLayoutHeight)
        return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ReadFramebuffer());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The picture's first row is its top: it goes to the layout's top edge.
    if (complete)
        glBlitFramebuffer(0, 0, width, height, layout.x, layout.y + height, layout.x + width, layout.y,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return complete;
}
