/*
 * Holds pictures as rows of float pixels and does the arithmetic on them: colour mixing, sampling,
 * compositing, resampling and blurring. Draw goes through Blend, which ignores positions outside
 * the picture, whereas At does no bounds check. Stored pixels have straight alpha; Resized and
 * Blurred multiply colour by alpha in a scratch array, run their line passes over that and divide
 * the alpha out at the end. Both, like the flips, return a new picture and leave the source
 * untouched.
 */
#include "common/Image.h"

#include <algorithm>
#include <cmath>

Color Rgb(int r, int g, int b, float a) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

Color Mix(const Color& from, const Color& to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Color Scaled(const Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

Color WithAlpha(const Color& c, float a) { return {c.r, c.g, c.b, a}; }

Image::Image(int width, int height, Color fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill)
{
}

Color Image::Sample(float x, float y, bool wrap) const
{
    // After this shift whole numbers fall on pixel centres: x = 2.5 becomes 2.0, so tx is 0 and
    // column 2 is returned without any of column 3.
    x -= 0.5f;
    y -= 0.5f;
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const float tx = x - fx;
    const float ty = y - fy;
    auto fetch = [&](int px, int py) -> const Color& {
        if (wrap) {
            // The % operator keeps the sign of a negative operand, so the size is added and the
            // remainder taken again: with width 4, -1 gives -1, then 3, and stays 3.
            px = ((px % width_) + width_) % width_;
            py = ((py % height_) + height_) % height_;
        } else {
            px = std::clamp(px, 0, width_ - 1);
            py = std::clamp(py, 0, height_ - 1);
        }
        return At(px, py);
    };
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    return Mix(Mix(fetch(ix, iy), fetch(ix + 1, iy), tx), Mix(fetch(ix, iy + 1), fetch(ix + 1, iy + 1), tx), ty);
}

void Image::Blend(int x, int y, const Color& c, float amount)
{
    // Draw relies on this clipping, as it passes on every pixel of a picture that may hang over an
    // edge.
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    const float a = std::clamp(c.a * amount, 0.0f, 1.0f);
    if (a <= 0.0f)
        return;
    Color& d = At(x, y);
    // The old pixel shows through what the new one leaves uncovered. With a = 0.5 over d.a = 0.5,
    // outA is 0.75 and keep is 0.25, so the new colour counts for two thirds of the result.
    const float outA = a + d.a * (1.0f - a);
    if (outA <= 0.0f)
        return;
    const float keep = d.a * (1.0f - a);
    // Dividing by outA brings the weighted sum back to straight alpha. Over a fully transparent
    // pixel keep is 0, so the colour stored there has no influence.
    d.r = (c.r * a + d.r * keep) / outA;
    d.g = (c.g * a + d.g * keep) / outA;
    d.b = (c.b * a + d.b * keep) / outA;
    d.a = outA;
}

void Image::Draw(const Image& top, int x, int y, float opacity)
{
    for (int j = 0; j < top.Height(); ++j)
        for (int i = 0; i < top.Width(); ++i)
            Blend(x + i, y + j, top.At(i, j), opacity);
}

namespace {
// Resamples one line of premultiplied colours: an exact area average when shrinking, linear
// interpolation when growing.
void ResampleLine(const Color* in, int inLength, int inStride, Color* out, int outLength, int outStride)
{
    // Source pixels per output pixel. The strides let one function walk a row (stride 1) or a
    // column (stride equal to the row width).
    const float scale = static_cast<float>(inLength) / outLength;
    for (int i = 0; i < outLength; ++i) {
        Color sum{0, 0, 0, 0};
        if (scale > 1.0f) {
            const float from = i * scale, to = (i + 1) * scale;
            // Going from 5 pixels to 2, scale is 2.5 and output 0 spans 0 to 2.5: pixels 0 and 1
            // weigh 1 and pixel 2 weighs 0.5. The weights add up to scale, which is why the sum is
            // divided by it. The inLength test stops a rounded-up `to` from reading past the end.
            for (int j = static_cast<int>(from); j < to && j < inLength; ++j) {
                const float weight = std::min(to, j + 1.0f) - std::max(from, static_cast<float>(j));
                const Color& c = in[static_cast<long>(j) * inStride];
                sum.r += c.r * weight; sum.g += c.g * weight; sum.b += c.b * weight; sum.a += c.a * weight;
            }
            sum = {sum.r / scale, sum.g / scale, sum.b / scale, sum.a / scale};
        } else {
            // Maps the output pixel's centre into the source. Going from 2 pixels to 4, output 1
            // lands at 0.25, a quarter of the way from pixel 0 to pixel 1; output 0 lands at -0.25
            // and is clamped to the edge.
            const float at = std::clamp((i + 0.5f) * scale - 0.5f, 0.0f, inLength - 1.0f);
            const int j = std::min(static_cast<int>(at), inLength - 1);
            const int k = std::min(j + 1, inLength - 1);
            sum = Mix(in[static_cast<long>(j) * inStride], in[static_cast<long>(k) * inStride], at - j);
        }
        out[static_cast<long>(i) * outStride] = sum;
    }
}
} // namespace

Image Image::Resized(int width, int height) const
{
    // Premultiply, so that transparent pixels do not darken the edges they are averaged with.
    std::vector<Color> source(pixels_);
    for (Color& c : source)
        c = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    // The rows are resized first, so this scratch picture has the new width and the old height.
    // The column pass therefore steps through it by the new width.
    std::vector<Color> rows(static_cast<std::size_t>(width) * height_);
    for (int y = 0; y < height_; ++y)
        ResampleLine(&source[static_cast<std::size_t>(y) * width_], width_, 1, &rows[static_cast<std::size_t>(y) * width], width, 1);
    Image out(width, height);
    for (int x = 0; x < width; ++x)
        ResampleLine(&rows[x], height_, width, &out.pixels_[x], height, width);
    // Back to straight alpha. Pixels with next to no alpha become clear black, which avoids a
    // division by zero.
    for (Color& c : out.pixels_)
        c = c.a > 1e-6f ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Color{0, 0, 0, 0};
    return out;
}

Image Image::FlippedVertically() const
{
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.At(x, y) = At(x, height_ - 1 - y);
    return out;
}

Image Image::FlippedHorizontally() const
{
    Image out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            out.At(x, y) = At(width_ - 1 - x, y);
    return out;
}

namespace {
// One box pass along rows (horizontal) or columns, on premultiplied colour.
void BoxPass(std::vector<Color>& data, int width, int height, int radius, bool horizontal)
{
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    // The line is copied out because results are written back into data while the running sum
    // still needs the original values.
    std::vector<Color> line(length);
    for (int l = 0; l < lines; ++l) {
        auto index = [&](int i) { return horizontal ? static_cast<size_t>(l) * width + i : static_cast<size_t>(i) * width + l; };
        for (int i = 0; i < length; ++i)
            line[i] = data[index(i)];
        Color sum{0, 0, 0, 0};
        // Fills the window around pixel 0. Positions beyond either end repeat the edge pixel, so
        // the window always has 2 * radius + 1 samples and one scale fits them all.
        for (int i = -radius; i <= radius; ++i) {
            const Color& c = line[std::clamp(i, 0, length - 1)];
            sum.r += c.r; sum.g += c.g; sum.b += c.b; sum.a += c.a;
        }
        const float scale = 1.0f / (2 * radius + 1);
        for (int i = 0; i < length; ++i) {
            data[index(i)] = {sum.r * scale, sum.g * scale, sum.b * scale, sum.a * scale};
            // Slides the window one step: with radius 1, going from pixel 1 to 2 drops pixel 0 and
            // adds pixel 3. The work per pixel is thus the same for every radius.
            const Color& out = line[std::clamp(i - radius, 0, length - 1)];
            const Color& in = line[std::clamp(i + radius + 1, 0, length - 1)];
            sum.r += in.r - out.r; sum.g += in.g - out.g; sum.b += in.b - out.b; sum.a += in.a - out.a;
        }
    }
}
} // namespace

Image Blurred(const Image& source, float radius)
{
    const int w = source.Width(), h = source.Height();
    std::vector<Color> data(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color& c = source.At(x, y);
            data[static_cast<size_t>(y) * w + x] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        }
    // Each of the three passes widens the blur, so one box is narrower than the radius asked for:
    // radius 6 gives 3.53, rounded to 4, a window of 9 pixels. The minimum of 1 means that even
    // radius 0 softens the picture.
    const int box = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(data, w, h, box, true);
        BoxPass(data, w, h, box, false);
    }
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color& c = data[static_cast<size_t>(y) * w + x];
            out.At(x, y) = c.a > 1e-6f ? Color{c.r / c.a, c.g / c.a, c.b / c.a, c.a} : Color{0, 0, 0, 0};
        }
    return out;
}
