/*
 * Signed distances for circles, ellipses, rounded boxes, capsule segments and polygons, plus the
 * fills that use them. Each fill samples a shape at the pixel centres of a clipped box and turns
 * the distance into coverage. FillShaded paints that coverage with a per-pixel colour, FillShape
 * routes through it with a constant shader, and ShapeMask keeps the coverage alone.
 */
#include <algorithm>
#include <cmath>

#include "tools/gendata/shape.h"

namespace art {

float SdCircle(Vec2 p, Vec2 centre, float radius) { return Length(p - centre) - radius; }

float SdEllipse(Vec2 p, Vec2 centre, Vec2 radii) {
  // Exact only on the edge: with radii (40, 10), a point 50 pixels right of the centre gets 2.5
  // instead of 10, so along the long axis the antialiased ramp is four times wider.
  const Vec2 q = {(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
  // Normalised distance scaled back to pixels by the smaller radius.
  return (Length(q) - 1.0f) * std::min(radii.x, radii.y);
}

float SdBox(Vec2 p, Vec2 centre, Vec2 half, float corner) {
  // Shrinking the half size by `corner` and subtracting it again afterwards rounds each corner
  // with that radius.
  const Vec2 d = {std::fabs(p.x - centre.x) - half.x + corner, std::fabs(p.y - centre.y) - half.y + corner};
  const Vec2 outside = {std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
  return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - corner;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
  const Vec2 pa = p - a, ba = b - a;
  // Clamping the projection to 0..1 gives the segment round caps. The max keeps a zero-length
  // segment from dividing by zero, which turns it into a circle.
  const float along = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-6f), 0.0f, 1.0f);
  return Length(pa - ba * along) - halfWidth;
}

float SdPolygon(Vec2 p, std::span<const Vec2> points) {
  // Needs at least one point; squared distances are compared and only the smallest is rooted at
  // the end.
  float nearest = Dot(p - points[0], p - points[0]);
  bool inside = false;
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const Vec2 e = points[j] - points[i], w = p - points[i];
    const Vec2 b = w - e * std::clamp(Dot(w, e) / std::max(Dot(e, e), 1e-6f), 0.0f, 1.0f);
    nearest = std::min(nearest, Dot(b, b));
    // Crossing count of a ray to the right.
    const bool up = points[i].y <= p.y, down = points[j].y > p.y;
    // True when the edge spans the horizontal line through p. The cross product's sign tells
    // whether the crossing lies to p's right, and an odd number of such crossings means inside.
    if (up == down) {
      const float cross = e.x * w.y - e.y * w.x;
      if ((cross > 0) == up) inside = !inside;
    }
  }
  return (inside ? -1.0f : 1.0f) * std::sqrt(nearest);
}

void FillShaded(Canvas& canvas, Box box, const Sdf& shape, const Shader& shader, Blend blend, float opacity) {
  const int x0 = std::max(box.x0, 0), x1 = std::min(box.x1, canvas.width);
  const int y0 = std::max(box.y0, 0), y1 = std::min(box.y1, canvas.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Vec2 p = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float a = Coverage(shape(p)) * opacity;
      // Zero coverage skips the pixel without calling the shader.
      if (a <= 0) continue;
      Rgb& d = canvas.at(x, y);
      d = blend == Blend::kAdd ? d + shader(p) * a : Mix(d, shader(p), a);
    }
  }
}

void FillShape(Canvas& canvas, Box box, const Sdf& shape, Rgb colour, Blend blend, float opacity) {
  FillShaded(canvas, box, shape, [colour](Vec2) { return colour; }, blend, opacity);
}

// Only pixels inside the clipped box are written.
Mask ShapeMask(int width, int height, Box box, const Sdf& shape) {
  Mask out(width, height);
  const int x0 = std::max(box.x0, 0), x1 = std::min(box.x1, width);
  const int y0 = std::max(box.y0, 0), y1 = std::min(box.y1, height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      out.at(x, y) = Coverage(shape({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
    }
  }
  return out;
}

}  // namespace art
