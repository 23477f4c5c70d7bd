#pragma once
// A straight-alpha RGBA picture in floats, rows top to bottom. Generators draw into it at the
// size the picture is seen on screen and resample it to the texture size at the end.
#include <cstddef>
#include <vector>

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color Rgb(int r, int g, int b, float a = 1.0f);
Color Mix(const Color& from, const Color& to, float t);
Color Scaled(const Color& c, float factor); // colour channels times factor, alpha kept
Color WithAlpha(const Color& c, float a);

class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = {0, 0, 0, 0});

    int Width() const { return width_; }
    int Height() const { return height_; }
    Color& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    const Color& At(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // Bilinear sample at pixel coordinates (pixel centres at +0.5); wraps when `wrap` is set,
    // clamps otherwise.
    Color Sample(float x, float y, bool wrap = false) const;

    // Composites `c` over the pixel with coverage `amount` (0..1).
    void Blend(int x, int y, const Color& c, float amount = 1.0f);
    // Composites `top` over this picture with its top-left corner at (x, y).
    void Draw(const Image& top, int x, int y, float opacity = 1.0f);

    Image Resized(int width, int height) const; // area-averaged down, bilinear up
    Image FlippedVertically() const;
    Image FlippedHorizontally() const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color> pixels_;
};

// Gaussian-like blur of all four channels (three box passes), alpha-weighted.
Image Blurred(const Image& source, float radius);
