#include <algorithm>
#include <cmath>

#include "tools/gendata/noise.h"
#include "tools/gendata/shape.h"

namespace art {

Ridge MountainRidge(int width, float base, float height, float scale, uint32_t seed, float sharpness) {
  Ridge ridge;
  ridge.top.resize(static_cast<size_t>(width));
  for (int x = 0; x < width; ++x) {
    const float u = static_cast<float>(x) / scale;
    // Folded noise makes sharp crests and soft valleys.
    float crest = 1.0f - std::fabs(Fbm(u, 0.37f * static_cast<float>(seed % 7), 5, seed));
    crest = std::pow(std::clamp(crest, 0.0f, 1.0f), 1.0f + sharpness);
    // Broad massifs under the peaks, so some stand high and some sink to saddles.
    const float massif = std::clamp(0.5f + 0.7f * Fbm(u * 0.3f, 11.3f, 3, seed + 77), 0.0f, 1.0f);
    ridge.top[static_cast<size_t>(x)] = base - height * (0.25f + 0.75f * massif) * (0.45f + 0.55f * crest);
  }
  return ridge;
}

void FillBelowRidge(Canvas& canvas, const Ridge& ridge, const Shader& shader, float bottom) {
  const int columns = std::min(canvas.width, static_cast<int>(ridge.top.size()));
  for (int x = 0; x < columns; ++x) {
    const float top = ridge.top[static_cast<size_t>(x)];
    const int y0 = std::max(0, static_cast<int>(std::floor(top)));
    const int y1 = std::min(canvas.height, static_cast<int>(std::ceil(bottom)));
    for (int y = y0; y < y1; ++y) {
      // Coverage of the pixel's vertical extent below the ridge line.
      const float a = std::clamp(static_cast<float>(y) + 1.0f - top, 0.0f, 1.0f);
      const Vec2 p = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      canvas.at(x, y) = Mix(canvas.at(x, y), shader(p), a);
    }
  }
}

}  // namespace art
