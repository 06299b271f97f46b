#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "math3d/rounding.h"

namespace {

// The product rounds down in either mode the show's thread may be in; exact products
// stay exact.
TEST(Rounding, ProductRoundedDownIsTheSameInEveryMode) {
  const double inverse240 = 0x1.1111111111111p-8;  // nearest double to 1/240, just below it
  const double inverse320 = 0x1.999999999999Ap-9;  // nearest double to 1/320, just above it
  const struct {
    double a, b, expected;
  } cases[] = {
      {120.0, inverse240, std::nextafter(0.5, 0.0)},  // nearest would give 0.5
      {160.0, inverse320, 0.5},                       // just above 0.5: down to 0.5
      {-120.0, inverse240, -0.5},                     // rounded down is away from zero
      {0.5, 320.0, 160.0},
      {3.0, 0.0, 0.0},
  };
  for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD}) {
    std::fesetround(mode);
    for (const auto& c : cases) {
      EXPECT_EQ(ProductRoundedDown(c.a, c.b), c.expected) << c.a << " * " << c.b << " in mode " << mode;
    }
  }
  std::fesetround(FE_TONEAREST);
}

// A double to float conversion rounds down in every mode; exact values stay exact.
TEST(Rounding, FloatRoundedDownIsTheSameInEveryMode) {
  const double third = 1.0 / 3;                      // nearest float is above it
  const float thirdBelow = std::nextafter(float(1.0 / 3), 0.0f);
  const struct {
    double value;
    float expected;
  } cases[] = {
      {third, thirdBelow},
      {-third, -float(1.0 / 3)},  // its nearest float is below it, so rounded down
      {0.2 * 180.0, 36.0f},
      {0.25, 0.25f},
      {1e300, std::numeric_limits<float>::max()},
  };
  for (int mode : {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD}) {
    std::fesetround(mode);
    for (const auto& c : cases) EXPECT_EQ(FloatRoundedDown(c.value), c.expected) << c.value << " in mode " << mode;
  }
  std::fesetround(FE_TONEAREST);
}

}  // namespace
