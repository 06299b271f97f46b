/*
 * Adds soft Gaussian light to a canvas. AddGlow sums a colour, weighted by a falloff, into every
 * pixel within reach of a centre. AddStar layers two such glows: a tight core and a wide faint
 * halo.
 */
#include <algorithm>
#include <cmath>

#include "tools/gendata/shape.h"

namespace art {

namespace {
constexpr float kGlowReach = 3.5f;  // sigmas: beyond this the glow adds less than a colour step
}

void AddGlow(Canvas& canvas, Vec2 centre, float radius, Rgb colour, float strength) {
  const float reach = radius * kGlowReach;
  const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - reach)));
  const int x1 = std::min(canvas.width, static_cast<int>(std::ceil(centre.x + reach)));
  const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - reach)));
  const int y1 = std::min(canvas.height, static_cast<int>(std::ceil(centre.y + reach)));
  // The weight is exp(-r²/2σ²) with σ = radius, so a pixel centre one radius away gets about 0.61
  // of the colour.
  const float inverse = 1.0f / (2.0f * radius * radius);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre.x, dy = static_cast<float>(y) + 0.5f - centre.y;
      canvas.at(x, y) = canvas.at(x, y) + colour * (strength * std::exp(-(dx * dx + dy * dy) * inverse));
    }
  }
}

void AddStar(Canvas& canvas, Vec2 centre, float brightness, Rgb colour) {
  // The core uses full brightness and the halo 12 percent of it, so the halo only tints its
  // surroundings.
  AddGlow(canvas, centre, 0.55f, colour, brightness);
  AddGlow(canvas, centre, 1.6f, colour, brightness * 0.12f);
}

}  // namespace art
