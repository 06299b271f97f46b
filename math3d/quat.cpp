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
  q = QUAT(static_cast<float>(w / n), static_cast<float>(x / n), static_cast<float>(y / n),
           static_cast<float>(z / n));
}

QUAT FromAxisAngle(float angle, float ax, float ay, float az) {
  const double length = std::sqrt(double{ax} * ax + double{ay} * ay + double{az} * az);
  if (!(length > kEpsilon)) return QUAT();
  // The negated half angle makes this the conjugate; ToMatrix transposes it back.
  const double h = -0.5 * angle;
  const double s = std::sin(h);
  QUAT q(static_cast<float>(std::cos(h)), static_cast<float>(s * (ax / length)),
         static_cast<float>(s * (ay / length)), static_cast<float>(s * (az / length)));
  Normalize(q);
  return q;
}

MATRIX ToMatrix(const QUAT& q) {
  const float w = q.w, x = q.x, y = q.y, z = q.z;
  return MATRIX(1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * w * z, 2 * x * z - 2 * w * y, 0,  //
                2 * x * y - 2 * w * z, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * w * x, 0,  //
                2 * x * z + 2 * w * y, 2 * y * z - 2 * w * x, 1 - 2 * x * x - 2 * y * y, 0,  //
                0, 0, 0, 1);
}

QUAT Slerp(const QUAT& p, const QUAT& q, float t) {
  const float c = p.x * q.x + p.y * q.y + p.z * q.z + p.w * q.w;
  if (1 + c > kEpsilon) {
    double k0 = 1.0 - t;
    double k1 = t;
    if (1 - c > kEpsilon) {
      // |c| < 1 here, so sin(omega) > 0.
      const double omega = std::atan2(std::sqrt(1.0 - double{c} * c), double{c});
      const double sinOmega = std::sin(omega);
      k0 = std::sin((1.0 - t) * omega) / sinOmega;
      k1 = std::sin(t * omega) / sinOmega;
    }
    return QUAT(static_cast<float>(k0 * p.w + k1 * q.w), static_cast<float>(k0 * p.x + k1 * q.x),
                static_cast<float>(k0 * p.y + k1 * q.y), static_cast<float>(k0 * p.z + k1 * q.z));
  }
  // p and q nearly opposite: turn from p towards e, a quaternion perpendicular to it.
  // w is blended like the other three, so unit keys give a unit rotation all the way.
  const QUAT e(p.z, -p.y, p.x, -p.w);
  const double halfPi = kPi * 0.5;
  const double k0 = std::sin((1.0 - t) * halfPi);
  const double k1 = std::sin(t * halfPi);
  return QUAT(static_cast<float>(k0 * p.w + k1 * e.w), static_cast<float>(k0 * p.x + k1 * e.x),
              static_cast<float>(k0 * p.y + k1 * e.y), static_cast<float>(k0 * p.z + k1 * e.z));
}
