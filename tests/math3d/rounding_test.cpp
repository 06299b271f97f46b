#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>

#include "math3d/mode_real.h"
#include "math3d/rounding.h"
#include "math_checks.h"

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
      if (mode == FE_TONEAREST) {
        EXPECT_EQ(ProductRoundedDown<true>(c.a, c.b), c.expected) << c.a << " * " << c.b << " by hand";
      }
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

// Targets without rounding modes work the show's results out by hand, rounding to
// nearest: each operator of the number type, on that path, must equal what this
// machine's hardware gives in round-down mode, to the bit (an exact zero sum is -0),
// for operands of every size and sign, cancellations, opposite numbers, exponents far
// apart, and doubles that are widened floats (whose products skip the correction).
TEST(Rounding, ByHandEqualsTheHardwareRoundingDown) {
  using Float = ModeReal<float, true>;
  using Double = ModeReal<double, true>;
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> exponent(-40, 40);
  std::uniform_real_distribution<double> mantissa(-2.0, 2.0);
  const auto number = [&] { return std::ldexp(mantissa(random), exponent(random)); };
  const auto hardware = [](auto operation) {
    std::fesetround(FE_DOWNWARD);
    const auto result = operation();
    std::fesetround(FE_TONEAREST);
    return result;
  };
  const auto same = [](auto x, auto y) { return std::signbit(x) == std::signbit(y) && (x == y || x != x); };
  roundingDownByHand = true;
  for (int i = 0; i < 200000; ++i) {
    volatile float a = i % 13 == 0 ? 0.0f : float(number());
    volatile float b = i % 7 == 0 ? -a + float(number()) * 1e-3f : i % 11 == 0 ? -a : float(number());
    volatile double c = i % 17 == 0 ? double(float(number())) : number();
    volatile double d = i % 5 == 0    ? -c * (1 + 0x1p-40)
                        : i % 3 == 0  ? -c
                        : i % 17 == 0 ? double(float(number()))
                                      : number();
    const Float x = a, y = b;
    const Double u = c, v = d;
    const auto is = [&](Float r, float expected) { return same(r.value(), expected); };
    const auto isWide = [&](Double r, double expected) { return same(r.value(), expected); };
    ASSERT_TRUE(is(x + y, hardware([&] { return float(a + b); }))) << std::hexfloat << a << " + " << b;
    ASSERT_TRUE(is(x - y, hardware([&] { return float(a - b); }))) << std::hexfloat << a << " - " << b;
    ASSERT_TRUE(is(x * y, hardware([&] { return float(a * b); }))) << std::hexfloat << a << " * " << b;
    ASSERT_TRUE(is(x / y, hardware([&] { return float(a / b); }))) << std::hexfloat << a << " / " << b;
    ASSERT_TRUE(is(ScaledUp(x, 65536.0f), hardware([&] { return float(a * 65536.0f); }))) << std::hexfloat << a;
    ASSERT_TRUE(is(Narrow(u), hardware([&] { return float(c); }))) << std::hexfloat << c;
    ASSERT_TRUE(isWide(u + v, hardware([&] { return c + d; }))) << std::hexfloat << c << " + " << d;
    ASSERT_TRUE(isWide(u - v, hardware([&] { return c - d; }))) << std::hexfloat << c << " - " << d;
    ASSERT_TRUE(isWide(u * v, hardware([&] { return c * d; }))) << std::hexfloat << c << " * " << d;
    ASSERT_TRUE(isWide(u / v, hardware([&] { return c / d; }))) << std::hexfloat << c << " / " << d;
    ASSERT_TRUE(isWide(x * u, hardware([&] { return double(a) * c; }))) << std::hexfloat << a << " * " << c;
    ASSERT_TRUE(isWide(Sqrt(Abs(u)), hardware([&] { return std::sqrt(std::fabs(c)); }))) << std::hexfloat << c;
  }
  roundingDownByHand = false;
}

// Sums and differences of floats at the edges of the range, every pair: zeros of
// either sign, denormals, the largest float and what overflows it, infinities, NaN,
// and terms whose exponents lie just inside and just beyond the 29 bits that keep a
// double sum exact.
TEST(Rounding, ByHandSumsMatchTheHardwareAtTheEdges) {
  using Float = ModeReal<float, true>;
  const std::vector<float> values = FloatEdgeValues();
  roundingDownByHand = true;
  for (const float left : values) {
    for (const float right : values) {
      volatile float a = left, b = right;
      std::fesetround(FE_DOWNWARD);
      const float sum = a + b;
      const float difference = a - b;
      std::fesetround(FE_TONEAREST);
      const float bySum = (Float(left) + right).value();
      const float byDifference = (Float(left) - right).value();
      EXPECT_TRUE(SameFloat(bySum, sum)) << std::hexfloat << left << " + " << right << ": " << bySum << ", hardware " << sum;
      EXPECT_TRUE(SameFloat(byDifference, difference))
          << std::hexfloat << left << " - " << right << ": " << byDifference << ", hardware " << difference;
    }
  }
  roundingDownByHand = false;
}

// Products of numbers that fit a float skip the correction; one that overflows must not.
TEST(Rounding, ByHandProductsOfFloatsThatOverflow) {
  using Double = ModeReal<double, true>;
  const struct {
    double a, b, expected;
  } cases[] = {
      {0x1p600, 0x1.000002p500, std::numeric_limits<double>::max()},  // overflows: the largest finite
      {-0x1.8p3, 0x1.4p2, -60.0},                                     // exact: nothing to correct
  };
  roundingDownByHand = true;
  for (const auto& c : cases) EXPECT_EQ((Double(c.a) * c.b).value(), c.expected) << std::hexfloat << c.a << " * " << c.b;
  roundingDownByHand = false;
}

// Scaling by a power of two skips the correction: only leaving the float range at
// the top rounds, to the largest float; the rest of the edges pass through.
TEST(Rounding, ByHandScalingUpMatchesTheHardwareAtTheEdges) {
  using Float = ModeReal<float, true>;
  constexpr float kMax = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  const float values[] = {kMax,          -kMax,         0x1p112f,      0x1.fffffep111f, -0x1p112f, kInfinity,
                          -kInfinity,    std::numeric_limits<float>::quiet_NaN(), 0.0f,  -0.0f,
                          std::numeric_limits<float>::denorm_min(), -0x1p-140f,   255.99998f, -3.5f};
  roundingDownByHand = true;
  for (const float scale : {1.0f, 2.0f, 65536.0f}) {
    for (const float value : values) {
      volatile float a = value, b = scale;
      std::fesetround(FE_DOWNWARD);
      const float expected = a * b;
      std::fesetround(FE_TONEAREST);
      const float scaled = ScaledUp(Float(value), scale).value();
      EXPECT_TRUE(std::signbit(scaled) == std::signbit(expected) && (scaled == expected || scaled != scaled))
          << std::hexfloat << value << " * " << scale << ": " << scaled << ", hardware " << expected;
    }
  }
  roundingDownByHand = false;
}

}  // namespace
