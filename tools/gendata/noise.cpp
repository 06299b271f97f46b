/*
 * Deterministic randomness built from integer hashing alone. A splitmix64-style generator produces
 * sequences, and a lattice hash feeds both Hash01 and 2D gradient noise, which Fbm sums over
 * octaves. Lattice coordinates can wrap by a period so the noise tiles, and Fbm doubles the period
 * along with the frequency so every octave still tiles.
 */
#include "tools/gendata/noise.h"

#include <cmath>

namespace art {

namespace {

uint32_t Mix32(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

uint32_t HashPoint(int x, int y, uint32_t seed) {
  // x and y are mixed separately, with the seed folded in with y, so each of the three affects the
  // result.
  return Mix32(static_cast<uint32_t>(x) * 0x9E3779B1u ^ Mix32(static_cast<uint32_t>(y) + seed * 0x85EBCA77u));
}

// Positive modulo, so Wrap(-1, 8) is 7; a period of 0 or less leaves i unchanged.
int Wrap(int i, int period) { return period > 0 ? ((i % period) + period) % period : i; }

// Quintic 6t^5 - 15t^4 + 10t^3, flat in both slope and curvature at 0 and 1, so the seams between
// cells do not show.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Dot product with one of eight unit-ish gradients chosen by the lattice hash.
float Corner(int x, int y, uint32_t seed, float dx, float dy) {
  static constexpr float kGradients[8][2] = {{1, 0},       {-1, 0},      {0, 1},       {0, -1},
                                             {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                             {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
  // The low three bits of the hash pick one of the eight gradients.
  const float* g = kGradients[HashPoint(x, y, seed) & 7];
  return g[0] * dx + g[1] * dy;
}

}  // namespace

uint32_t Random::Next() {
  // splitmix64: every seed, including 0, gives a full-period sequence.
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// The top 24 bits divided by 2^24, so the result is at least 0 and below 1.
float Random::Uniform() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float low, float high) { return low + (high - low) * Uniform(); }

// count must be positive.
int Random::Below(int count) { return static_cast<int>(Next() % static_cast<uint32_t>(count)); }

float Hash01(int x, int y, uint32_t seed) {
  return static_cast<float>(HashPoint(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float GradientNoise(float x, float y, uint32_t seed, int period) {
  const float fx = std::floor(x), fy = std::floor(y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  const float dx = x - fx, dy = y - fy;
  const int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
  const int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
  const float u = Fade(dx), v = Fade(dy);
  // Blends the four corner dot products with faded fractions, first along x and then along y. The
  // offsets to each corner come from the unwrapped fraction, so wrapping changes only which hashes
  // are used.
  const float top = Corner(x0, y0, seed, dx, dy) + u * (Corner(x1, y0, seed, dx - 1, dy) - Corner(x0, y0, seed, dx, dy));
  const float bottom =
      Corner(x0, y1, seed, dx, dy - 1) + u * (Corner(x1, y1, seed, dx - 1, dy - 1) - Corner(x0, y1, seed, dx, dy - 1));
  return 1.4f * (top + v * (bottom - top));
}

float Fbm(float x, float y, int octaves, uint32_t seed, int period) {
  float sum = 0, amplitude = 1, total = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave offsets the seed by 1013, so every octave uses a different lattice.
    sum += amplitude * GradientNoise(x, y, seed + static_cast<uint32_t>(i) * 1013u, period);
    total += amplitude;
    amplitude *= 0.5f;
    x *= 2;
    y *= 2;
    if (period > 0) period *= 2;
  }
  // Divides by the summed amplitudes; three octaves give 1 + 0.5 + 0.25 = 1.75. It needs at least
  // one octave.
  return sum / total;
}

}  // namespace art
