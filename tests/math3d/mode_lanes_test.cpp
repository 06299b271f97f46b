// The four-lane round-down-by-hand arithmetic against this machine's hardware in
// round-down mode, to the bit: lane sums, differences and products of random and edge
// operands, and the vector operators and Transform that take the lanes on a target
// without rounding modes.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "math3d/matrix.h"
#include "math3d/mode_lanes.h"
#include "math3d/vector.h"
#include "math_checks.h"

namespace {

template <typename Operation>
auto RoundingDown(Operation operation) {
  std::fesetround(FE_DOWNWARD);
  const auto result = operation();
  std::fesetround(FE_TONEAREST);
  return result;
}

// Through memory the compiler must read and write in order, so that the hardware's
// arithmetic happens between the two mode switches.
VECTOR Fresh(const VECTOR& v) {
  volatile float x = v.x, y = v.y, z = v.z;
  return VECTOR(x, y, z);
}

// Every pair of edge values, and 100,000 random pairs over 80 binary orders of
// magnitude with cancellations, in all four lanes at once.
TEST(ModeLanes, SumsDifferencesAndProductsMatchTheHardware) {
  std::vector<std::pair<float, float>> pairs;
  const std::vector<float> edges = FloatEdgeValues();
  for (const float a : edges) {
    for (const float b : edges) pairs.emplace_back(a, b);
  }
  std::mt19937 random(20261213);
  std::uniform_int_distribution<int> exponent(-40, 40);
  std::uniform_real_distribution<double> mantissa(-2.0, 2.0);
  const auto number = [&] { return float(std::ldexp(mantissa(random), exponent(random))); };
  for (int i = 0; i < 100000; ++i) {
    const float a = number();
    pairs.emplace_back(a, i % 5 == 0 ? -a : i % 7 == 0 ? -a + number() * 1e-3f : number());
  }
  while (pairs.size() % 4 != 0) pairs.emplace_back(1.0f, 2.0f);

  for (size_t i = 0; i < pairs.size(); i += 4) {
    const Lanes a{pairs[i].first, pairs[i + 1].first, pairs[i + 2].first, pairs[i + 3].first};
    const Lanes b{pairs[i].second, pairs[i + 1].second, pairs[i + 2].second, pairs[i + 3].second};
    const Lanes sum = LanesSum(a, b), difference = LanesDifference(a, b), product = LanesProduct(a, b);
    const Lanes quotient = LanesQuotient(a, b);
    const Lanes productOfTwo = LanesProductOfTwo(a, b);
    for (int lane = 0; lane < 4; ++lane) {
      volatile float x = a[lane], y = b[lane];
      const float expectedSum = RoundingDown([&] { return float(x + y); });
      const float expectedDifference = RoundingDown([&] { return float(x - y); });
      const float expectedProduct = RoundingDown([&] { return float(x * y); });
      const float expectedQuotient = RoundingDown([&] { return float(x / y); });
      ASSERT_TRUE(SameFloat(sum[lane], expectedSum)) << std::hexfloat << x << " + " << y << ": " << sum[lane];
      ASSERT_TRUE(SameFloat(difference[lane], expectedDifference)) << std::hexfloat << x << " - " << y;
      ASSERT_TRUE(SameFloat(product[lane], expectedProduct)) << std::hexfloat << x << " * " << y << ": " << product[lane];
      ASSERT_TRUE(SameFloat(productOfTwo[lane], lane < 2 ? expectedProduct : 0.0f)) << std::hexfloat << x << " * " << y;
      ASSERT_TRUE(SameFloat(quotient[lane], expectedQuotient)) << std::hexfloat << x << " / " << y << ": " << quotient[lane];
    }
  }
}

// The vector operators, Dot and Transform, by hand in lanes, equal the hardware's scalar
// forms, zeros of either sign included (a scale of -0 must keep its sign).
TEST(ModeLanes, VectorOperatorsAndTransformMatchTheHardware) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> exponent(-12, 12);
  std::uniform_real_distribution<double> mantissa(-2.0, 2.0);
  const auto number = [&](int i) {
    if (i % 9 == 0) return -0.0f;
    if (i % 11 == 0) return 0.0f;
    return float(std::ldexp(mantissa(random), exponent(random)));
  };
  const auto same = [](const VECTOR& p, const VECTOR& q) { return SameFloat(p.x, q.x) && SameFloat(p.y, q.y) && SameFloat(p.z, q.z); };
  for (int i = 0; i < 20000; ++i) {
    const VECTOR a(number(i), number(i + 1), number(i + 2)), b(number(i + 3), number(i + 4), number(i + 5));
    const float s = number(i + 6);
    MATRIX m;
    for (float& entry : m.m) entry = number(i + 7);
    roundingDownByHand = false;
    volatile float scale = s;
    const VECTOR sum = RoundingDown([&] { return Fresh(Fresh(a) + Fresh(b)); });
    const VECTOR difference = RoundingDown([&] { return Fresh(Fresh(a) - Fresh(b)); });
    const VECTOR scaled = RoundingDown([&] { return Fresh(Fresh(a) * scale); });
    const VECTOR cross = RoundingDown([&] { return Fresh(Cross(Fresh(a), Fresh(b))); });
    const float dot = RoundingDown([&] {
      volatile float result = Dot(Fresh(a), Fresh(b));
      return float(result);
    });
    const VECTOR transformed = RoundingDown([&] {
      MATRIX fresh;
      for (int k = 0; k < 16; ++k) fresh.m[k] = reinterpret_cast<const volatile float*>(m.m)[k];
      return Fresh(Transform(Fresh(a), fresh));
    });
    roundingDownByHand = true;
    ASSERT_TRUE(same(VectorOf(LanesSum(LanesOf(a), LanesOf(b))), sum));
    ASSERT_TRUE(same(VectorOf(LanesDifference(LanesOf(a), LanesOf(b))), difference));
    ASSERT_TRUE(same(VectorOf(LanesProduct(LanesOf(a), LanesAll(s))), scaled)) << std::hexfloat << s;
    ASSERT_TRUE(same(LanesCross(a, b), cross));
    ASSERT_TRUE(SameFloat(LanesDot(a, b), dot));
    ASSERT_TRUE(same(LanesTransform(a, m.m), transformed));
    roundingDownByHand = false;
  }
}

}  // namespace
