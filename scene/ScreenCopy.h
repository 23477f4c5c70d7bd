#pragma once
// Copies a picture onto the layout's place on the screen, pixel for pixel, instead of drawing
// it as a textured quad. With Mesa's software renderer a quad covering an 800 by 600 window
// costs about 6 ms of fragment work, the copy a fraction of a millisecond: the renderer copies
// rows as they are when the picture is stored the way its window is (TextureSettings::
// screenCopy) and the copy is not turned over on its way, which for the window (kept top row
// first) means naming the destination top to bottom.

// True when the picture has the layout's size on screen (so the copy is the picture the quad
// over the layout would draw with linear filtering) and the driver copies between frame
// buffers; the picture's texture is then copied, ignoring the colour, blending, fog and
// texturing state. Leaves GL_TEXTURE_2D bound to the texture.
bool CopyPictureToLayout(unsigned int texture);

// True when the context copies between frame buffers (GL 3.0 or later).
bool FramebufferCopiesSupported();
