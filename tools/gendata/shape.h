// shape.h - the shape makers every generated picture draws with.
//
// Shapes are signed distance functions in pixels (negative inside); FillShape turns one
// into antialiased coverage over a box of the canvas and paints it, in a flat colour
// or through a shader that picks the colour per pixel. Lights are added, not painted:
//
//   FillShape(canvas, {0, 0, 320, 240}, [](Vec2 p) { return SdCircle(p, {160, 120}, 40); },
//             palette::kGold);
//   AddGlow(canvas, {160, 120}, 12, palette::kAmber);
//   Ridge far = ...; FillBelowRidge(canvas, far, shader);      // mountains, shores
#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

#include "tools/gendata/picture_canvas.h"

namespace art {

struct Vec2 {
  float x = 0, y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

struct Box {
  int x0, y0, x1, y1;  // x1 and y1 exclusive
};

float SdCircle(Vec2 p, Vec2 centre, float radius);
float SdEllipse(Vec2 p, Vec2 centre, Vec2 radii);  // approximate, good near the edge
float SdBox(Vec2 p, Vec2 centre, Vec2 half, float corner = 0);
float SdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth);
float SdPolygon(Vec2 p, std::span<const Vec2> points);

// Pixel coverage of a shape whose signed distance at the pixel centre is d.
inline float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

using Sdf = std::function<float(Vec2)>;
using Shader = std::function<Rgb(Vec2)>;

// Over the box (clipped to the canvas): coverage of `shape` painted in `colour`.
void FillShape(Canvas& canvas, Box box, const Sdf& shape, Rgb colour, Blend blend = Blend::kOver,
               float opacity = 1.0f);
void FillShaded(Canvas& canvas, Box box, const Sdf& shape, const Shader& shader,
                Blend blend = Blend::kOver, float opacity = 1.0f);
// The coverage alone, as a mask the size of the canvas (for glows made by Blur).
Mask ShapeMask(int width, int height, Box box, const Sdf& shape);

// A soft light: Gaussian falloff of `radius` (sigma) added around `centre`.
void AddGlow(Canvas& canvas, Vec2 centre, float radius, Rgb colour, float strength = 1.0f);
// A star: a one-pixel point with a faint halo, brightness 0..1.
void AddStar(Canvas& canvas, Vec2 centre, float brightness, Rgb colour);

// A silhouette line across the canvas: for each column the row where land begins.
struct Ridge {
  std::vector<float> top;
};
// Mountain ridge: base row, height of the peaks, noise scale (pixels per feature), seed.
Ridge MountainRidge(int width, float base, float height, float scale, uint32_t seed, float sharpness = 1.0f);
// Everything below the ridge (antialiased along it), coloured by the shader.
void FillBelowRidge(Canvas& canvas, const Ridge& ridge, const Shader& shader, float bottom = 1e9f);

}  // namespace art
