// Studio-light environment maps. The renderer looks a texel up by the surface normal
// n after the object's rotation: row 127.5 + 127.5 n.x, column 127.5 + 127.5 n.y
// (y is up), so each map is the disc of normals seen head on, "up" to the right.
// Outside the disc (never sampled) the rim colour carries on for a few texels, so
// rounding at the rim stays harmless, and then fades to black.
#include <algorithm>
#include <cmath>

#include "tools/gendata/noise.h"
#include "tools/gendata/palette.h"
#include "tools/gendata/picture_set.h"

namespace art {

namespace {

constexpr int kSize = 256;
constexpr float kRimMargin = 0.03f;   // in normal units: about four texels
constexpr float kOutsideFade = 6.0f;

struct Direction {
  float x, y, z;
};

float Dot(Direction a, Direction b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Direction Normalised(Direction d) {
  const float l = std::sqrt(Dot(d, d));
  return {d.x / l, d.y / l, d.z / l};
}

// The light that arrives from one direction.
struct Studio {
  Rgb zenith, skyLow, horizon, ground, key, rim, strip;
  float horizonWidth;   // of the bright band, in units of n.y
  float keyTightness;   // exponent of the key light's falloff
  float rimPower;
};

Rgb Light(const Studio& s, Direction d) {
  const float up = d.y;
  Rgb c = up > 0 ? Mix(s.skyLow, s.zenith, std::pow(up, 0.7f)) : Mix(s.horizon * 0.25f, s.ground, std::min(1.0f, -up * 2.5f));
  // The horizon band: a bright strip of light all around, like a studio's cyclorama.
  c = c + s.horizon * std::exp(-(up * up) / (s.horizonWidth * s.horizonWidth));
  // A soft key light above and to the left, and a tall strip light on the right.
  const Direction key = Normalised({-0.45f, 0.55f, 0.70f});
  c = c + s.key * std::pow(std::max(0.0f, Dot(d, key)), s.keyTightness);
  const float stripX = std::exp(-std::pow((d.x - 0.62f) / 0.07f, 2.0f));
  const float stripY = std::clamp(1.0f - std::fabs(d.y - 0.15f) / 0.55f, 0.0f, 1.0f);
  c = c + s.strip * (stripX * std::sqrt(stripY));
  // Rim light where the normal turns away from the viewer.
  c = c + s.rim * std::pow(1.0f - std::clamp(d.z, 0.0f, 1.0f), s.rimPower);
  return c;
}

Bitmap Render(const Studio& studio, uint32_t seed) {
  Canvas map(kSize, kSize);
  for (int row = 0; row < kSize; ++row) {
    for (int column = 0; column < kSize; ++column) {
      float nx = (static_cast<float>(row) + 0.5f - 128.0f) / 128.0f;
      float ny = (static_cast<float>(column) + 0.5f - 128.0f) / 128.0f;
      const float r2 = nx * nx + ny * ny;
      float outside = 1.0f;
      if (r2 > 1.0f) {
        const float r = std::sqrt(r2);
        nx /= r;
        ny /= r;
        outside = std::clamp(1.0f - (r - 1.0f - kRimMargin) * kOutsideFade, 0.0f, 1.0f);
      }
      const Direction d = {nx, ny, std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny))};
      // A faint mottling so large flat faces are not perfectly even.
      const float grain = 1.0f + 0.04f * Fbm(nx * 6, ny * 6, 3, seed);
      map.at(column, row) = Light(studio, d) * (grain * outside);
    }
  }
  return ToBitmap(map);
}

}  // namespace

Bitmap MakeEnvChrome() {
  Studio s;
  s.zenith = palette::kNightBlue * 1.3f;
  s.skyLow = Mix(palette::kViolet, palette::kMist, 0.5f);
  s.horizon = palette::kAmber * 0.9f;
  s.ground = palette::kNightBlack;
  s.key = palette::kIce * 1.1f;
  s.rim = palette::kCyan * 0.55f;
  s.strip = palette::kSnow * 0.8f;
  s.horizonWidth = 0.09f;
  s.keyTightness = 30;
  s.rimPower = 6;
  return Render(s, 21);
}

Bitmap MakeEnvGold() {
  Studio s;
  s.zenith = palette::kEmber * 0.5f;
  s.skyLow = palette::kAmber * 0.7f;
  s.horizon = palette::kCandle * 0.9f;
  s.ground = Hex(0x1A0A04);
  s.key = palette::kCandle * 1.2f;
  s.rim = palette::kGold * 0.6f;
  s.strip = palette::kGold * 0.9f;
  s.horizonWidth = 0.12f;
  s.keyTightness = 18;
  s.rimPower = 4;
  return Render(s, 22);
}

// Added onto a night background: mostly dark, so only the highlights show.
Bitmap MakeEnvGlass() {
  Studio s;
  s.zenith = palette::kNightDeep * 0.8f;
  s.skyLow = palette::kViolet * 0.45f;
  s.horizon = palette::kAmber * 0.55f;
  s.ground = Hex(0x020208);
  s.key = palette::kIce * 0.9f;
  s.rim = palette::kCyan * 0.9f;
  s.strip = palette::kCyan * 0.35f;
  s.horizonWidth = 0.05f;
  s.keyTightness = 60;
  s.rimPower = 3;
  return Render(s, 23);
}

}  // namespace art
