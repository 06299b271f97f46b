#include <cmath>
#include <cstddef>
#include <type_traits>

#include "math3d/quat.h"
#include "math_checks.h"

static_assert(std::is_standard_layout_v<QUAT> && std::is_trivially_copyable_v<QUAT>);
static_assert(sizeof(QUAT) == 16);
static_assert(offsetof(QUAT, w) == 0 && offsetof(QUAT, x) == 4 && offsetof(QUAT, y) == 8 &&
              offsetof(QUAT, z) == 12);

namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kTolerance = 1e-6f;
const float kHalfRoot = static_cast<float>(std::sqrt(0.5));

float Norm(const QUAT& q) { return std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z); }

}  // namespace

TEST(Quat, NewQuatIsIdentity) { ExpectNear(QUAT(), QUAT(1, 0, 0, 0), 0); }

TEST(Quat, ProductOfUnitQuaternions) {
  const QUAT i(0, 1, 0, 0), j(0, 0, 1, 0), k(0, 0, 0, 1);
  ExpectNear(i * j, k, 0);
  ExpectNear(j * i, QUAT(0, 0, 0, -1), 0);
  ExpectNear(j * k, i, 0);
  ExpectNear(k * i, j, 0);
  ExpectNear(i * i, QUAT(-1, 0, 0, 0), 0);
  ExpectNear(QUAT(1, 2, 3, 4) * QUAT(5, 6, 7, 8), QUAT(-60, 12, 30, 24), 0);
}

// The quaternion product and ToMatrix agree: the matrix of p · q turns by p first.
TEST(Quat, MatrixOfProductAppliesLeftFactorFirst) {
  const QUAT p = FromAxisAngle(0.8f, 1, 2, 3);
  const QUAT q = FromAxisAngle(-1.9f, -2, 0.5f, 1);
  InBothRoundingModes([&] { ExpectNear(ToMatrix(p * q), ToMatrix(q) * ToMatrix(p), kTolerance); });
}

TEST(Quat, Normalize) {
  struct Case {
    QUAT in;
    QUAT expected;
  };
  const Case cases[] = {
      {{0, 0, 0, 0}, {1, 0, 0, 0}},
      {{-0.0f, 0, -0.0f, 0}, {1, 0, 0, 0}},
      {{2, 0, 0, 0}, {1, 0, 0, 0}},
      {{1, 1, 1, 1}, {0.5f, 0.5f, 0.5f, 0.5f}},
      {{0, 0, -3, 4}, {0, 0, -0.6f, 0.8f}},
      {{0, 1e-30f, 0, 0}, {0, 1, 0, 0}},  // tiny but not zero: still a direction
  };
  InBothRoundingModes([&] {
    for (const Case& c : cases) {
      QUAT q = c.in;
      Normalize(q);
      ExpectNear(q, c.expected, 1e-7f);
    }
  });
}

TEST(Quat, FromAxisAngleStoresTheNegatedHalfAngle) {
  struct Case {
    float angle, ax, ay, az;
    QUAT expected;
  };
  const float c45 = static_cast<float>(std::cos(kPi / 4));
  const float s45 = static_cast<float>(std::sin(kPi / 4));
  const Case cases[] = {
      {static_cast<float>(kPi / 2), 0, 0, 2, {c45, 0, 0, -s45}},  // the axis is normalised
      {static_cast<float>(kPi), 1, 0, 0, {0, -1, 0, 0}},
      {static_cast<float>(kPi / 2), 0, -1, 0, {c45, 0, s45, 0}},
      {0, 1, 2, 3, {1, 0, 0, 0}},
      {5, 0, 0, 0, {1, 0, 0, 0}},     // no axis: no turn, whatever the angle
      {5, 1e-8f, 0, 0, {1, 0, 0, 0}},  // shorter than 2^-23
  };
  InBothRoundingModes([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "angle " << c.angle << " axis (" << c.ax << ", " << c.ay << ", " << c.az
                                      << ")");
      ExpectNear(FromAxisAngle(c.angle, c.ax, c.ay, c.az), c.expected, kTolerance);
    }
  });
}

// ToMatrix(FromAxisAngle(θ, axis)) turns counter-clockwise about the axis.
TEST(Quat, AxisAngleMatrixTurnsCounterClockwise) {
  struct Case {
    VECTOR axis, from, to;
  };
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
      {{0, 0, -3}, {1, 0, 0}, {0, -1, 0}},
  };
  const float quarter = static_cast<float>(kPi / 2);
  InBothRoundingModes([&] {
    for (const Case& c : cases) {
      const MATRIX M = ToMatrix(FromAxisAngle(quarter, c.axis.x, c.axis.y, c.axis.z));
      ExpectNear(Transform(c.from, M), c.to, kTolerance);
      ExpectRotation(M, kTolerance);
    }
  });
}

TEST(Quat, ToMatrixDoesNotNormalise) {
  // (1, 1, 0, 0) normalised would be a quarter turn about x; as given, the doubled
  // products scale it.
  ExpectEqual(ToMatrix(QUAT(1, 1, 0, 0)), MATRIX(1, 0, 0, 0, 0, -1, 2, 0, 0, -2, -1, 0, 0, 0, 0, 1));
  ExpectEqual(ToMatrix(QUAT(0, 0, 0, 0)), MATRIX());
}

TEST(Quat, SlerpBranches) {
  struct Case {
    const char* name;
    QUAT p, q;
    float t;
    QUAT expected;
  };
  const QUAT identity(1, 0, 0, 0);
  const QUAT turned = FromAxisAngle(1.2f, 1, -2, 0.5f);
  const float s = static_cast<float>(std::sin(kPi / 8)), c = static_cast<float>(std::cos(kPi / 8));
  const Case cases[] = {
      {"equal keys, linear branch", turned, turned, 0.3f, turned},
      {"equal keys at the end", turned, turned, 1, turned},
      {"spherical, middle", identity, {0, 0, 0, 1}, 0.5f, {kHalfRoot, 0, 0, kHalfRoot}},
      {"spherical, quarter", identity, {0, 0, 0, 1}, 0.25f, {c, 0, 0, s}},
      {"spherical, start", identity, turned, 0, identity},
      {"spherical, end", identity, turned, 1, turned},
      // c = -0.6: no sign flip, so the longer arc through (0.4, 0.8, 0, 0) direction.
      {"longer arc", identity, {-0.6f, 0.8f, 0, 0}, 0.5f, {0.4472136f, 0.8944272f, 0, 0}},
      // Non-unit keys push c past 1: the linear branch, never a square root of < 0.
      {"non-unit equal keys", {2, 0, 0, 0}, {2, 0, 0, 0}, 0.5f, {2, 0, 0, 0}},
      // Opposite keys turn from p towards (p.z, -p.y, p.x, -p.w), perpendicular to p.
      {"opposite, start", identity, {-1, 0, 0, 0}, 0, identity},
      {"opposite, middle", identity, {-1, 0, 0, 0}, 0.5f, {kHalfRoot, 0, 0, -kHalfRoot}},
      {"opposite, end", identity, {-1, 0, 0, 0}, 1, {0, 0, 0, -1}},
      {"opposite, general", {0.5f, 0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f, -0.5f}, 1, {0.5f, 0.5f, 0.5f, -0.5f}},
  };
  InBothRoundingModes([&] {
    for (const Case& k : cases) {
      SCOPED_TRACE(k.name);
      ExpectNear(Slerp(k.p, k.q, k.t), k.expected, 1e-6f);
    }
  });
}

// Keys that are nearly opposite (a full turn between two keys) must still give
// rotations: every blend of p and the perpendicular quaternion keeps unit length.
TEST(Quat, SlerpOfOppositeKeysStaysARotation) {
  const QUAT p = FromAxisAngle(0.9f, 0.3f, -1, 2);
  const QUAT q(-p.w, -p.x, -p.y, -p.z);
  InBothRoundingModes([&] {
    for (float t : {0.0f, 0.1f, 0.5f, 0.77f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << "t = " << t);
      const QUAT r = Slerp(p, q, t);
      EXPECT_NEAR(Norm(r), 1, kTolerance);
      ExpectRotation(ToMatrix(r), 1e-5f);
    }
    ExpectNear(Slerp(p, q, 0), p, kTolerance);
  });
}
