// math_checks.h - shared helpers for the math3d tests: run a check in both rounding
// modes the show uses, and compare vectors, quaternions and matrices.
#pragma once

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/rounding_mode.h"
#include "math3d/matrix.h"
#include "math3d/quat.h"
#include "math3d/vector.h"

// Start-up runs in round-to-nearest; once the renderer exists the show runs rounding
// down. Math results must hold in both.
template <typename Check>
void InBothRoundingModes(Check check) {
  const int saved = std::fegetround();
  for (bool showMode : {false, true}) {
    SCOPED_TRACE(showMode ? "rounding down" : "rounding to nearest");
    if (showMode) {
      UseShowRounding();
    } else {
      std::fesetround(FE_TONEAREST);
    }
    check();
  }
  std::fesetround(saved);
}

// Floats at the edges of the range, for the round-down-by-hand checks: zeros of
// either sign, denormals, the largest float and what overflows it, infinities, NaN,
// and terms whose exponents lie just inside and just beyond the 29 bits that keep a
// double sum exact.
inline std::vector<float> FloatEdgeValues() {
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  constexpr float kDenormal = std::numeric_limits<float>::denorm_min();
  return {0.0f,       -0.0f,      kDenormal,     -kDenormal,    0x1p-126f, -0x1p-126f, 0x1p-75f, -0x1p-75f,
          kMax,       -kMax,      0x1p127f,      0x1.fffffcp127f, kInfinity, -kInfinity,
          std::numeric_limits<float>::quiet_NaN(), 1.0f, -1.0f, 0x1.000002p0f, 0x1.fffffep-1f, 0x1p-28f,
          -0x1p-28f,  0x1p-29f,   -0x1p-29f,     0x1.8p-30f,    -0x1.8p-30f, 0x1p-60f, -0x1p-60f, 255.5f,
          -159.5f,    0x1p24f,    0x1p64f,       -0x1p64f};
}

// The same float to the bit; a NaN's sign is never read, so any NaN will do.
inline bool SameFloat(float x, float y) { return x != x ? y != y : x == y && std::signbit(x) == std::signbit(y); }

inline void ExpectNear(const VECTOR& actual, const VECTOR& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(const QUAT& actual, const QUAT& expected, float tolerance) {
  EXPECT_NEAR(actual.w, expected.w, tolerance);
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(const MATRIX& actual, const MATRIX& expected, float tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

inline void ExpectEqual(const MATRIX& actual, const MATRIX& expected) {
  for (int i = 0; i < 16; ++i) EXPECT_EQ(actual.m[i], expected.m[i]) << "element " << i;
}

// The upper 3x3 of M is a rotation: orthonormal rows, determinant +1, finite.
inline void ExpectRotation(const MATRIX& M, float tolerance) {
  const VECTOR r0(M.m[0], M.m[1], M.m[2]);
  const VECTOR r1(M.m[4], M.m[5], M.m[6]);
  const VECTOR r2(M.m[8], M.m[9], M.m[10]);
  EXPECT_NEAR(Dot(r0, r0), 1, tolerance);
  EXPECT_NEAR(Dot(r1, r1), 1, tolerance);
  EXPECT_NEAR(Dot(r2, r2), 1, tolerance);
  EXPECT_NEAR(Dot(r0, r1), 0, tolerance);
  EXPECT_NEAR(Dot(r0, r2), 0, tolerance);
  EXPECT_NEAR(Dot(r1, r2), 0, tolerance);
  EXPECT_NEAR(Dot(Cross(r0, r1), r2), 1, tolerance);
}
