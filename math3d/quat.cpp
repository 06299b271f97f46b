#include "math3d/quat.h"

#include <cmath>

namespace {

constexpr float kEpsilon = 1.1920929e-07f;  // 2^-23
constexpr double kPi = 3.141592653589793;

}  // namespace

void Normalize(QUAT& q) {
  // Squares in double, so tiny quaternions do not underflow to a zero length.
  const double w = q.w, x = q.x, y = q.y, z = q.z;
  const double n = std::sqrt(w * w + x * x + y * y + z * z);
  if (n == 0) {
    q = QUAT();
    return;
  }
  q = QUAT(FloatInMode(w / n), FloatInMode(x / n), FloatInMode(y / n),
           FloatInMode(z / n));
}

QUAT FromAxisAngle(float angle, float ax, float ay, float az) {
  const double length = std::sqrt(double{ax} * ax + double{ay} * ay + double{az} * az);
  if (!(length > kEpsilon)) return QUAT();
  // The negated half angle makes this the conjugate; ToMatrix transposes it back.
  const double h = -0.5 * angle;
  const double s = std::sin(h);
  QUAT q(FloatInMode(std::cos(h)), FloatInMode(s * (ax / length)),
         FloatInMode(s * (ay / length)), FloatInMode(s * (az / length)));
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
  const float c = AddInMode(AddInMode(AddInMode(MulInMode(p.x, q.x), MulInMode(p.y, q.y)), MulInMode(p.z, q.z)), MulInMode(p.w, q.w));
  if (AddInMode(1.0f, c) > kEpsilon) {
    double k0 = 1.0 - t;
    double k1 = t;
    if (SubInMode(1.0f, c) > kEpsilon) {
      // |c| < 1 here, so sin(omega) > 0.
      const double omega = std::atan2(std::sqrt(1.0 - double{c} * c), double{c});
      const double sinOmega = std::sin(omega);
      k0 = std::sin((1.0 - t) * omega) / sinOmega;
      k1 = std::sin(t * omega) / sinOmega;
    }
    return QUAT(FloatInMode(k0 * p.w + k1 * q.w), FloatInMode(k0 * p.x + k1 * q.x),
                FloatInMode(k0 * p.y + k1 * q.y), FloatInMode(k0 * p.z + k1 * q.z));
  }
  // p and q nearly opposite: turn from p towards e, a quaternion perpendicular to it.
  // w is blended like the other three, so unit keys give a unit rotation all the way.
  const QUAT e(p.z, -p.y, p.x, -p.w);
  const double halfPi = kPi * 0.5;
  const double k0 = std::sin((1.0 - t) * halfPi);
  const double k1 = std::sin(t * halfPi);
  return QUAT(FloatInMode(k0 * p.w + k1 * e.w), FloatInMode(k0 * p.x + k1 * e.x),
              FloatInMode(k0 * p.y + k1 * e.y), FloatInMode(k0 * p.z + k1 * e.z));
}
