/*
 * Turns path functions of a 0..1 parameter into frame keys. Flights are sampled through the
 * smoothstep Ease and end exactly on their last frame, loops run at constant pace and are closed
 * by a repeated first key, and spins become angle keys at most 60 degrees apart.
 */
#include "tools/gendata/scene_flight.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace scenegen {

double Ease(double s) {
  s = std::clamp(s, 0.0, 1.0);
  return s * s * (3 - 2 * s);
}

VECTOR OrbitPoint(double radius, double height, double turn) {
  const double a = 2 * std::numbers::pi * turn;
  return {float(radius * std::cos(a)), float(height), float(radius * std::sin(a))};
}

std::vector<PositionKey> SampleFlight(const PathFunction& path, uint32_t frames, uint32_t keyStep) {
  std::vector<PositionKey> keys;
  // f is clamped to frames, so the last key lands exactly there: with frames 70 and step 30 the
  // keys are 0, 30, 60, 70.
  for (uint32_t f = 0;; f = std::min(f + keyStep, frames)) {
    keys.push_back({f, path(Ease(double(f) / frames))});
    if (f == frames) break;
  }
  return keys;
}

std::vector<PositionKey> SampleLoop(const PathFunction& path, uint32_t period, uint32_t keyStep) {
  std::vector<PositionKey> keys;
  for (uint32_t f = 0; f < period; f += keyStep) keys.push_back({f, path(double(f) / period)});
  keys.push_back({period, keys.front().value});
  return keys;
}

std::vector<AngleKey> SpinKeys(uint32_t period, double turns) {
  constexpr double kMaxStep = std::numbers::pi / 3;  // the show's slerp must never take the long way
  const double total = 2 * std::numbers::pi * turns;
  const auto steps = static_cast<uint32_t>(std::ceil(std::fabs(total) / kMaxStep));
  std::vector<AngleKey> keys;
  for (uint32_t i = 0; i <= steps; ++i) {
    // The 64-bit product keeps period times i from overflowing before the division, and i == steps
    // puts the last key exactly on period at the full angle.
    keys.push_back({uint32_t(uint64_t(period) * i / steps), float(total * i / steps)});
  }
  return keys;
}

}  // namespace scenegen
