// The warp and tunnel texture and the two sprite glows.
#include <algorithm>
#include <cmath>

#include "tools/gendata/noise.h"
#include "tools/gendata/palette.h"
#include "tools/gendata/picture_set.h"
#include "tools/gendata/shape.h"

namespace art {

namespace {

constexpr int kTextureSize = 256;
constexpr int kCausticCells = 4;  // noise lattice cells across the tile: must divide it evenly
constexpr int kSparkSize = 16;

// A caustic web: bright thin lines where tileable noise crosses zero.
float Web(float u, float v, uint32_t seed) {
  const float warp = 0.35f * Fbm(u + 3.1f, v, 2, seed + 40, kCausticCells);
  const float n = Fbm(u + warp, v - warp, 3, seed, kCausticCells);
  return std::pow(std::clamp(1.0f - std::fabs(n) * 3.0f, 0.0f, 1.0f), 6.0f);
}

Bitmap Spark(Rgb (*ramp)(float), float peak) {
  Canvas spark(kSparkSize, kSparkSize);
  const float centre = kSparkSize * 0.5f;
  for (int y = 0; y < kSparkSize; ++y) {
    for (int x = 0; x < kSparkSize; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - centre, dy = static_cast<float>(y) + 0.5f - centre;
      const float r2 = (dx * dx + dy * dy) / (centre * centre);
      // Gaussian core with a little flat shoulder; reaches black before the corners.
      const float g = std::max(0.0f, std::exp(-r2 * 5.0f) - 0.006f);
      spark.at(x, y) = ramp(0.25f + 0.75f * g) * (g * peak);
    }
  }
  return ToBitmap(spark);
}

}  // namespace

Bitmap MakeTexture() {
  Canvas tile(kTextureSize, kTextureSize);
  const float scale = static_cast<float>(kCausticCells) / kTextureSize;
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      const float u = static_cast<float>(x) * scale, v = static_cast<float>(y) * scale;
      const float depth = 0.5f + 0.5f * Fbm(u, v, 3, 5, kCausticCells);
      const float a = Web(u, v, 11), b = Web(u * 1.0f + 1.7f, v + 0.9f, 29);
      Rgb c = Mix(palette::kNightDeep, palette::kViolet, depth * 0.8f);
      c = c + Mix(palette::kNightBlue, palette::kCyan, 0.6f) * (a * 0.75f);
      c = c + palette::kViolet * (b * 0.6f);
      c = c + palette::kGold * (std::pow(a * b, 0.7f) * 0.9f);  // where the webs cross, the light pools
      tile.at(x, y) = c;
    }
  }
  return ToBitmap(tile);
}

Bitmap MakeWarmSpark() { return Spark(palette::WarmRamp, 0.85f); }
Bitmap MakeColdSpark() { return Spark(palette::ColdRamp, 0.85f); }

}  // namespace art
