/*
 * Builds the named colour ramps as piecewise-linear blends between fixed stops, with the parameter
 * clamped to 0..1.
 */
#include "tools/gendata/palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace art::palette {

namespace {

struct Stop {
  float at;
  Rgb colour;
};

template <size_t N>
Rgb Ramp(const std::array<Stop, N>& stops, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Finds the first stop at or past t and mixes from the stop before it; e.g. NightSky(0.6) lies
  // 0.15 / 0.35 ≈ 0.43 of the way from kNightDeep to kNightBlue. Stops must ascend, and a
  // zero-width span gives the later colour.
  for (size_t i = 1; i < N; ++i) {
    if (t <= stops[i].at) {
      const float span = stops[i].at - stops[i - 1].at;
      return Mix(stops[i - 1].colour, stops[i].colour, span > 0 ? (t - stops[i - 1].at) / span : 1.0f);
    }
  }
  return stops[N - 1].colour;
}

constexpr std::array<Stop, 4> kSky{{{0.0f, kNightBlack}, {0.45f, kNightDeep}, {0.8f, kNightBlue}, {1.0f, kViolet}}};
constexpr std::array<Stop, 5> kWarm{
    {{0.0f, Hex(0x000000)}, {0.3f, kEmber}, {0.6f, kAmber}, {0.85f, kGold}, {1.0f, kCandle}}};
constexpr std::array<Stop, 5> kCold{
    {{0.0f, Hex(0x000000)}, {0.3f, kNightBlue}, {0.65f, Hex(0x2A8FD0)}, {0.85f, kCyan}, {1.0f, kIce}}};

}  // namespace

Rgb NightSky(float t) { return Ramp(kSky, t); }
Rgb WarmRamp(float t) { return Ramp(kWarm, t); }
Rgb ColdRamp(float t) { return Ramp(kCold, t); }

}  // namespace art::palette
