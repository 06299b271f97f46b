/*
 * Checks MATRIX's memory layout and its operations: the identity default, row-by-row element
 * order, Transform, SetTranslation and SetIdentity, the axis order of SetRotation, the order of a
 * product, and SetLookAlong. Checks that involve sine, cosine or a normalised basis run through
 * InBothRoundingModes, because the show computes both in round-to-nearest and rounding down.
 */
#include <cmath>
#include <cstddef>
#include <type_traits>

#include "math3d/matrix.h"
#include "math_checks.h"

// These asserts pin MATRIX to 64 bytes with m at offset 0, so its storage is exactly the elements
// of m and nothing else.
static_assert(std::is_standard_layout_v<MATRIX> && std::is_trivially_copyable_v<MATRIX>);
static_assert(sizeof(MATRIX) == 64 && offsetof(MATRIX, m) == 0);

namespace {

// This absorbs float differences in sine and cosine between the two rounding modes.
constexpr float kTolerance = 1e-6f;

MATRIX Rotation(float a, float b, float c) {
  MATRIX M;
  SetRotation(M, a, b, c);
  return M;
}

}  // namespace

TEST(Matrix, NewMatrixIsIdentityAndElementsAreRowByRow) {
  // Constructor arguments fill m in order, so the first four arguments are row 0.
  ExpectEqual(MATRIX(), MATRIX(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
  const MATRIX M(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(M.m[i], i);
}

TEST(Matrix, TransformUsesFourthColumnAndIgnoresFourthRow) {
  const MATRIX M(1, 2, 3, 4,    //
                 5, 6, 7, 8,    //
                 9, 10, 11, 12,  //
                 13, 14, 15, 16);
  // Row 0 gives 1·1 + 3·(-1) + 4 = 2. The fourth column is added as a translation.
  ExpectNear(Transform(VECTOR(1, 0, -1), M), VECTOR(1 - 3 + 4, 5 - 7 + 8, 9 - 11 + 12), 0);
  MATRIX affine = M;
  // Replacing the fourth row changes nothing, so Transform never reads it.
  affine.m[12] = affine.m[13] = affine.m[14] = 0;
  affine.m[15] = 1;
  ExpectNear(Transform(VECTOR(2, 3, 4), affine), Transform(VECTOR(2, 3, 4), M), 0);
}

TEST(Matrix, SetIdentityAndSetTranslationReplaceTheWholeMatrix) {
  // Starting from a rotation shows that SetTranslation overwrites every element, not just the last
  // column.
  MATRIX M = Rotation(0.3f, 0.5f, 0.7f);
  SetTranslation(M, 1, 2, 3);
  ExpectEqual(M, MATRIX(1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1));
  ExpectNear(Transform(VECTOR(10, 20, 30), M), VECTOR(11, 22, 33), 0);
  SetIdentity(M);
  ExpectEqual(M, MATRIX());
}

// Single-angle rotations against their written-out rows: the first angle turns about
// z, the second about y, the third about x.
TEST(Matrix, SetRotationSingleAxes) {
  const float angle = 0.7f;
  const float s = std::sin(angle), c = std::cos(angle);
  InBothRoundingModes([&] {
    // For the first angle, the sine sits at row 0, column 1 and is negated at row 1, column 0. The
    // other two axes place the signs as written.
    ExpectNear(Rotation(angle, 0, 0), MATRIX(c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), kTolerance);
    ExpectNear(Rotation(0, angle, 0), MATRIX(c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1), kTolerance);
    ExpectNear(Rotation(0, 0, angle), MATRIX(1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1), kTolerance);
  });
}

// Three angles together compose as Z(a) · X(c) · Y(b).
TEST(Matrix, SetRotationComposesZThenXThenY) {
  const float a = 0.4f, b = -1.1f, c = 2.3f;
  // The expected matrix is built only from single-axis rotations, so a wrong composition order
  // would fail the check.
  const MATRIX expected = Rotation(a, 0, 0) * Rotation(0, 0, c) * Rotation(0, b, 0);
  InBothRoundingModes([&] {
    const MATRIX M = Rotation(a, b, c);
    ExpectNear(M, expected, kTolerance);
    ExpectRotation(M, kTolerance);
  });
}

TEST(Matrix, ProductAppliesTheRightFactorFirst) {
  MATRIX T;
  SetTranslation(T, 1, 0, 0);
  // A quarter turn by the first angle takes (1, 0, 0) to (0, -1, 0).
  const MATRIX R = Rotation(std::acos(-1.0f) / 2, 0, 0);  // (1, 0, 0) -> (0, -1, 0)
  const VECTOR p(1, 0, 0);
  InBothRoundingModes([&] {
    // T * R rotates first, giving (0, -1, 0), then translates to (1, -1, 0). R * T translates to
    // (2, 0, 0) first, then rotates to (0, -2, 0).
    ExpectNear(Transform(p, T * R), Transform(Transform(p, R), T), kTolerance);
    ExpectNear(Transform(p, T * R), VECTOR(1, -1, 0), kTolerance);
    ExpectNear(Transform(p, R * T), VECTOR(0, -2, 0), kTolerance);
  });
}

TEST(Matrix, ProductOfGeneralMatrices) {
  const MATRIX A(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  const MATRIX B(0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0);  // cycles columns
  // B moves each column of A one place right and wraps the last column to the front: row 0 (1, 2,
  // 3, 4) becomes (4, 1, 2, 3). Multiplying by the identity returns A unchanged.
  ExpectEqual(A * B, MATRIX(4, 1, 2, 3, 8, 5, 6, 7, 12, 9, 10, 11, 16, 13, 14, 15));
  ExpectEqual(A * MATRIX(), A);
}

TEST(Matrix, SetLookAlong) {
  struct Case {
    VECTOR direction;
    MATRIX expected;
  };
  // These results are exact, so ExpectEqual compares them element for element. The direction's
  // length does not matter: (0, 0, 5) gives the identity.
  const Case exact[] = {
      {{0, 0, 5}, MATRIX()},
      {{1, 0, 0}, MATRIX(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1)},
      {{0, 0, -2}, MATRIX(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1)},
      // Straight up or down there is no (0, 1, 0) left to keep: up is (0, 0, 1).
      {{0, 3, 0}, MATRIX(-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1)},
      {{0, -3, 0}, MATRIX(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1)},
      // No direction at all (camera on its target): degenerate but finite.
      {{0, 0, 0}, MATRIX(0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1)},
  };
  InBothRoundingModes([&] {
    for (const Case& c : exact) {
      SCOPED_TRACE(testing::Message() << "d = (" << c.direction.x << ", " << c.direction.y << ", "
                                      << c.direction.z << ")");
      MATRIX M;
      SetLookAlong(M, c.direction);
      ExpectEqual(M, c.expected);
    }
  });
}

TEST(Matrix, SetLookAlongGivesARotationThatMapsTheDirectionOntoZ) {
  // Near the vertical, 1 - f.y² cancels: these keep their rows square only when the
  // basis is built wider than float.
  const VECTOR directions[] = {{1, 2, 3},      {-4, 0.5f, -1},       {2, -2, 0},           {1e-4f, 7, 0},
                               {1e-30f, 7, 0}, {0, -1, 1e-30f},      {3e-7f, 1, -2e-7f},   {-1e-5f, -3, 1e-6f},
                               {0, 1e-3f, 0},  {1e-20f, 1e20f, 0}};
  InBothRoundingModes([&] {
    for (const VECTOR& d : directions) {
      SCOPED_TRACE(testing::Message() << "d = (" << d.x << ", " << d.y << ", " << d.z << ")");
      MATRIX M;
      SetLookAlong(M, d);
      ExpectRotation(M, 1e-5f);
      // The direction must land on +z at its own length, with a tolerance scaled by that length,
      // because directions range from 1e-3 to 1e20.
      ExpectNear(Transform(d, M), VECTOR(0, 0, Length(d)), 1e-5f * Length(d));
      // Up stays up as far as the direction allows: the view's y axis never points down.
      EXPECT_GE(M.m[5], -1e-6f);
    }
  });
}
