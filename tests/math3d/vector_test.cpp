/*
 * Checks VECTOR at compile time for its packed layout and at run time for arithmetic, cross
 * product, length, normalization and transform by a MATRIX. Most results are compared by
 * ExpectNear with zero tolerance, so they must come out exact, not just close. The Normalize cases
 * run inside InBothRoundingModes, so each expected value must hold under either rounding
 * direction. This covers zero, tiny, subnormal and near-overflow inputs.
 */
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "math3d/matrix.h"
#include "math3d/vector.h"
#include "math_checks.h"

// Scene records and renderer buffers hold VECTORs as three packed floats.
static_assert(std::is_standard_layout_v<VECTOR> && std::is_trivially_copyable_v<VECTOR>);
// Twelve bytes and the offsets below leave no room for padding or further members beside the three
// components.
static_assert(sizeof(VECTOR) == 12);
static_assert(offsetof(VECTOR, x) == 0 && offsetof(VECTOR, y) == 4 && offsetof(VECTOR, z) == 8);

TEST(Vector, NewVectorIsZero) {
  const VECTOR v;
  EXPECT_EQ(v.x, 0);
  EXPECT_EQ(v.y, 0);
  EXPECT_EQ(v.z, 0);
}

TEST(Vector, ArithmeticIsComponentWise) {
  VECTOR v(1, 2, 3);
  v += VECTOR(10, 20, 30);
  ExpectNear(v, VECTOR(11, 22, 33), 0);
  v -= VECTOR(1, 1, 1);
  ExpectNear(v, VECTOR(10, 21, 32), 0);
  v *= 0.5f;
  // Halving (10, 21, 32) gives (5, 10.5, 16), and each of these is exactly representable, so zero
  // tolerance is fair.
  ExpectNear(v, VECTOR(5, 10.5f, 16), 0);
  ExpectNear(VECTOR(1, 2, 3) + VECTOR(4, 5, 6), VECTOR(5, 7, 9), 0);
  ExpectNear(VECTOR(1, 2, 3) - VECTOR(4, 6, 8), VECTOR(-3, -4, -5), 0);
  ExpectNear(VECTOR(1, -2, 3) * -2.0f, VECTOR(-2, 4, -6), 0);
  // Worked: 1*4 + 2*(-5) + 3*6 = 4 - 10 + 18 = 12, exact in float.
  EXPECT_EQ(Dot(VECTOR(1, 2, 3), VECTOR(4, -5, 6)), 12.0f);
}

TEST(Vector, CrossIsRightHanded) {
  const VECTOR x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  ExpectNear(Cross(x, y), z, 0);
  ExpectNear(Cross(y, z), x, 0);
  ExpectNear(Cross(z, x), y, 0);
  ExpectNear(Cross(y, x), VECTOR(0, 0, -1), 0);
  // Worked: (2*6 - 3*5, 3*4 - 1*6, 1*5 - 2*4) = (-3, 6, -3).
  ExpectNear(Cross(VECTOR(1, 2, 3), VECTOR(4, 5, 6)), VECTOR(-3, 6, -3), 0);
}

TEST(Vector, Length) {
  // 9 + 16 + 144 = 169, whose root 13 is exact, so EXPECT_EQ is used rather than a tolerance.
  EXPECT_EQ(Length(VECTOR(3, 4, 12)), 13.0f);
  EXPECT_EQ(Length(VECTOR()), 0.0f);
  EXPECT_NEAR(Length(VECTOR(1, 1, 1)), std::sqrt(3.0f), 1e-6f);
}

TEST(Vector, Normalize) {
  struct Case {
    VECTOR in;
    VECTOR expected;
    float tolerance;
  };
  // Normalizing any (a, a, 0) gives both components 1/sqrt(2), which equals sqrt(0.5).
  const float half = std::sqrt(0.5f);
  const Case cases[] = {
      {{3, 4, 0}, {0.6f, 0.8f, 0}, 1e-7f},
      {{0, 0, 5}, {0, 0, 1}, 0},    // axis-aligned stays exact, also rounding down
      {{0, -2, 0}, {0, -1, 0}, 0},  //
      {{0, 0, 0}, {0, 0, 0}, 0},    // no direction: stays zero instead of NaN
      {{1e-30f, 0, 0}, {1, 0, 0}, 0},           // float squares would underflow to 0
      {{1e-40f, -1e-40f, 0}, {half, -half, 0}, 1e-6f},  // subnormal components
      {{3e38f, 3e38f, 0}, {half, half, 0}, 1e-6f},      // float squares would overflow
  };
  InBothRoundingModes([&] {
    for (const Case& c : cases) {
      VECTOR v = c.in;
      Normalize(v);
      // Names the input so that a failure inside the loop shows which case it came from.
      SCOPED_TRACE(testing::Message() << "(" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")");
      ExpectNear(v, c.expected, c.tolerance);
    }
  });
}

TEST(Vector, TimesEqualsMatrixTransformsInPlace) {
  const MATRIX M(0, -1, 0, 5,  //
                 1, 0, 0, 6,   //
                 0, 0, 2, 7,   //
                 0, 0, 0, 1);
  VECTOR v(1, 2, 3);
  // Worked: v is taken as a point with w = 1 against M's rows. Row one gives 0*1 - 1*2 + 0*3 + 5 =
  // 3, row two gives 1*1 + 6 = 7, and row three gives 2*3 + 7 = 13.
  v *= M;
  ExpectNear(v, VECTOR(3, 7, 13), 0);
}
