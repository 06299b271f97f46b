// noise.h - deterministic randomness for the generated pictures.
//
// Everything is seeded explicitly and built from integer hashing, so the same seed
// gives the same bytes on every run and every machine (no std distributions).
// A positive `period` makes the noise tile: the lattice wraps every `period` units.
//
//   Random random(7);                       float x = random.Range(0, 320);
//   float n = Fbm(x * 0.01f, y * 0.01f, 5, 42);                 // about -1..1
//   float tile = Fbm(u * 8 / 256.f, v * 8 / 256.f, 4, 3, 8);    // seamless 256 tile
#pragma once

#include <cstdint>

namespace art {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  uint32_t Next();
  float Uniform();                   // 0 <= u < 1
  float Range(float low, float high);
  int Below(int count);              // 0 .. count-1

 private:
  uint64_t state_;
};

// A fixed pseudo-random value in 0..1 for a lattice point.
float Hash01(int x, int y, uint32_t seed);

// Smooth gradient noise, about -1..1.
float GradientNoise(float x, float y, uint32_t seed, int period = 0);

// `octaves` of gradient noise, each twice the frequency and half the amplitude of the last,
// normalised to about -1..1.
float Fbm(float x, float y, int octaves, uint32_t seed, int period = 0);

}  // namespace art
