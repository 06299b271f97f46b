// picture_canvas.h - where the generated pictures are painted before they become PCX.
//
// A Canvas holds linear-ish floating-point RGB (0 is black, 1 full intensity, more
// is allowed and clipped only when the picture is finished); a Mask is one float of
// coverage per pixel. Shapes and letters make masks, masks are blurred into glows and
// painted in a colour, over or added:
//
//   Canvas sky(320, 240, palette::kNightDeep);
//   Mask word = ...;                                  // lettering.h, shape.h
//   Paint(sky, Blur(word, 6), 10, 20, palette::kAmber, Blend::kAdd, 0.8f);
//   Paint(sky, word, 10, 20, palette::kGold);
//   Bitmap out = ToBitmap(sky);
#pragma once

#include <cstdint>
#include <vector>

#include "bitmap/bitmap.h"

namespace art {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }

// 0x00RRGGBB to 0..1 channels.
constexpr Rgb Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f};
}

struct Canvas {
  Canvas(int w, int h, Rgb fill = {}) : pixels(static_cast<size_t>(w) * h, fill), width(w), height(h) {}
  Rgb& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgb& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

  std::vector<Rgb> pixels;
  int width;
  int height;
};

struct Mask {
  Mask(int w, int h) : alpha(static_cast<size_t>(w) * h, 0.0f), width(w), height(h) {}
  float& at(int x, int y) { return alpha[static_cast<size_t>(y) * width + x]; }
  float at(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
  // Bilinear read; outside the mask is 0.
  float Sample(float x, float y) const;

  std::vector<float> alpha;
  int width;
  int height;
};

enum class Blend { kOver, kAdd };

// Puts the mask's top-left at (x, y) of the canvas, clipped to it.
void Paint(Canvas& canvas, const Mask& mask, int x, int y, Rgb colour, Blend blend = Blend::kOver,
           float opacity = 1.0f);

// Gaussian-like blur (three box passes). With `wrap` the mask is a tile whose edges
// meet; otherwise it is padded with nothing and keeps its size, so leave room.
Mask Blur(const Mask& mask, float radius, bool wrap = false);

// The same mask with `pad` empty pixels around it (room for a glow).
Mask Pad(const Mask& mask, int pad);

// Turned by `radians` about its centre and moved by (dx, dy); the size stays.
Mask Rotate(const Mask& mask, float radians, float dx = 0, float dy = 0);

// Channels clipped to 0..1 and rounded to 8 bits.
Bitmap ToBitmap(const Canvas& canvas);

// Pixels whose brightest channel is below `level` (0..255) become exact black: pictures
// keyed on black lose their faintest glow fringe instead of showing it as dark smudge.
void CutToBlack(Bitmap& picture, int level);

}  // namespace art
