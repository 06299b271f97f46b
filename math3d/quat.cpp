#include "math3d/quat.h"

#include <cmath>

#include "math3d/rounding.h"

namespace {

constexpr float kEpsilon = 1.1920929e-07f;  // 2^-23
constexpr double kPi = 3.141592653589793;

// k0·p + k1·q, each part rounded as the thread's mode says.
QUAT Blend(double k0, const QUAT& p, double k1, const QUAT& q) {
  const auto part = [&](float a, float b) {
    return FloatInMode(AddInMode(MulInMode(k0, double{a}), MulInMode(k1, double{b})));
  };
  return QUAT(part(p.w, q.w), part(p.x, q.x), part(p.y, q.y), part(p.z, q.z));
}

}  // namespace

void Normalize(QUAT& q) {
  // Squares in double (exact), so tiny quaternions do not underflow to a zero length.
  const double w = q.w, x = q.x, y = q.y, z = q.z;
  const double n = SqrtInMode(AddInMode(AddInMode(AddInMode(w * w, x * x), y * y), z * z));
  if (n == 0) {
    q = QUAT();
    return;
  }
  q = QUAT(FloatInMode(DivInMode(w, n)), FloatInMode(DivInMode(x, n)), FloatInMode(DivInMode(y, n)),
           FloatInMode(DivInMode(z, n)));
}

QUAT FromAxisAngle(float angle, float ax, float ay, float az) {
  const double length = SqrtInMode(AddInMode(AddInMode(double{ax} * ax, double{ay} * ay), double{az} * az));
  if (!(length > kEpsilon)) return QUAT();
  // The negated half angle makes this the conjugate; ToMatrix transposes it back.
  const double h = -0.5 * angle;
  const double s = std::sin(h);
  const auto part = [&](float a) { return FloatInMode(MulInMode(s, DivInMode(double{a}, length))); };
  QUAT q(FloatInMode(std::cos(h)), part(ax), part(ay), part(az));
  Normalize(q);
  return q;
}

MATRIX ToMatrix(const QUAT& q) {
  const float w = q.w, x = q.x, y = q.y, z = q.z;
  const auto twice = [](float a, float b) { return MulInMode(2 * a, b); };  // 2a is exact
  const auto diagonal = [&](float a, float b) { return SubInMode(SubInMode(1.0f, twice(a, a)), twice(b, b)); };
  return MATRIX(diagonal(y, z), AddInMode(twice(x, y), twice(w, z)), SubInMode(twice(x, z), twice(w, y)), 0,  //
                SubInMode(twice(x, y), twice(w, z)), diagonal(x, z), AddInMode(twice(y, z), twice(w, x)), 0,  //
                AddInMode(twice(x, z), twice(w, y)), SubInMode(twice(y, z), twice(w, x)), diagonal(x, y), 0,  //
                0, 0, 0, 1);
}

QUAT Slerp(const QUAT& p, const QUAT& q, float t) {
  const float xy = AddInMode(MulInMode(p.x, q.x), MulInMode(p.y, q.y));
  const float c = AddInMode(AddInMode(xy, MulInMode(p.z, q.z)), MulInMode(p.w, q.w));
  if (AddInMode(1.0f, c) > kEpsilon) {
    const double rest = SubInMode(1.0, double{t});
    double k0 = rest;
    double k1 = t;
    if (SubInMode(1.0f, c) > kEpsilon) {
      // |c| < 1 here, so sin(omega) > 0. c² is exact in double.
      const double omega = std::atan2(SqrtInMode(SubInMode(1.0, double{c} * c)), double{c});
      const double sinOmega = std::sin(omega);
      k0 = DivInMode(std::sin(MulInMode(rest, omega)), sinOmega);
      k1 = DivInMode(std::sin(MulInMode(double{t}, omega)), sinOmega);
    }
    return Blend(k0, p, k1, q);
  }
  // p and q nearly opposite: turn from p towards e, a quaternion perpendicular to it.
  // w is blended like the other three, so unit keys give a unit rotation all the way.
  const QUAT e(p.z, -p.y, p.x, -p.w);
  const double halfPi = kPi * 0.5;
  const double k0 = std::sin(MulInMode(SubInMode(1.0, double{t}), halfPi));
  const double k1 = std::sin(MulInMode(double{t}, halfPi));
  return Blend(k0, p, k1, e);
}
