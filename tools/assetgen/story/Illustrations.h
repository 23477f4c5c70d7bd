#pragma once
// The pictures of the acts and the finale, looked up by the picture id a story names.
#include "common/Image.h"

#include <string>

namespace story {

bool HasIllustration(const std::string& pictureId);

// Paints the picture at kPictureWidth by kPictureHeight; throws std::runtime_error for an
// unknown id.
Image PaintIllustration(const std::string& pictureId);

} // namespace story
