// scene_random.h - a small seeded generator, so scenes come out the same on every run.
//
//   SceneRandom random(4);
//   float jitter = random.Between(-5, 5);
#pragma once

#include <cstdint>

namespace scenegen {

class SceneRandom {
 public:
  explicit SceneRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

  // splitmix64: every seed gives a well-mixed sequence.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
  float Between(double lo, double hi) { return float(lo + (hi - lo) * Unit()); }
  int Below(int n) { return int(Next() % uint64_t(n)); }

 private:
  uint64_t state_;
};

}  // namespace scenegen
