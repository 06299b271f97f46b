#include "math3d/quat.h"

#include <cmath>

#include "math3d/mode_real.h"

namespace {

constexpr float kEpsilon = 1.1920929e-07f;  // 2^-23
constexpr double kPi = 3.141592653589793;

// k0·p + k1·q, each part rounded as the thread's mode says.
QUAT Blend(ModeDouble k0, const QUAT& p, ModeDouble k1, const QUAT& q) {
  const auto part = [&](float a, float b) { return Narrow(k0 * a + k1 * b); };
  return QUAT(part(p.w, q.w), part(p.x, q.x), part(p.y, q.y), part(p.z, q.z));
}

}  // namespace

void Normalize(QUAT& q) {
  // Squares in double (exact), so tiny quaternions do not underflow to a zero length.
  const ModeFloat w = q.w, x = q.x, y = q.y, z = q.z;
  const ModeDouble n = Sqrt(Square(w) + Square(x) + Square(y) + Square(z));
  if (n == 0.0) {
    q = QUAT();
    return;
  }
  q = QUAT(Narrow(w / n), Narrow(x / n), Narrow(y / n), Narrow(z / n));
}

QUAT FromAxisAngle(float angle, float ax, float ay, float az) {
  const ModeFloat x = ax, y = ay, z = az;
  const ModeDouble length = Sqrt(Square(x) + Square(y) + Square(z));
  if (!(length > kEpsilon)) return QUAT();
  // The negated half angle makes this the conjugate; ToMatrix transposes it back.
  const ModeDouble h = -0.5 * ModeFloat(angle);
  const ModeDouble s = std::sin(h);
  const auto part = [&](ModeDouble a) { return Narrow(s * (a / length)); };
  QUAT q(Narrow(std::cos(h)), part(x), part(y), part(z));
  Normalize(q);
  return q;
}

MATRIX ToMatrix(const QUAT& q) {
  const ModeFloat w = q.w, x = q.x, y = q.y, z = q.z;
  // 2a is exact, so twice(a, b) is 2ab rounded once.
  const auto twice = [](ModeFloat a, ModeFloat b) { return 2.0f * a * b; };
  const auto diagonal = [&](ModeFloat a, ModeFloat b) { return 1.0f - twice(a, a) - twice(b, b); };
  return MATRIX(diagonal(y, z), twice(x, y) + twice(w, z), twice(x, z) - twice(w, y), 0,  //
                twice(x, y) - twice(w, z), diagonal(x, z), twice(y, z) + twice(w, x), 0,  //
                twice(x, z) + twice(w, y), twice(y, z) - twice(w, x), diagonal(x, y), 0,  //
                0, 0, 0, 1);
}

QUAT Slerp(const QUAT& p, const QUAT& q, float t) {
  const ModeFloat c = ModeFloat(p.x) * q.x + ModeFloat(p.y) * q.y + ModeFloat(p.z) * q.z + ModeFloat(p.w) * q.w;
  if (1.0f + c > kEpsilon) {
    const ModeDouble rest = 1.0 - ModeFloat(t);
    ModeDouble k0 = rest;
    ModeDouble k1 = t;
    if (1.0f - c > kEpsilon) {
      // |c| < 1 here, so sin(omega) > 0. c² is exact in double.
      const ModeDouble omega = Atan2(Sqrt(1.0 - Square(c)), c);
      const ModeDouble sinOmega = std::sin(omega);
      k0 = std::sin(rest * omega) / sinOmega;
      k1 = std::sin(t * omega) / sinOmega;
    }
    return Blend(k0, p, k1, q);
  }
  // p and q nearly opposite: turn from p towards e, a quaternion perpendicular to it.
  // w is blended like the other three, so unit keys give a unit rotation all the way.
  const QUAT e(p.z, -p.y, p.x, -p.w);
  const double halfPi = kPi * 0.5;
  const ModeDouble k0 = std::sin((1.0 - ModeFloat(t)) * halfPi);
  const ModeDouble k1 = std::sin(ModeFloat(t) * halfPi);
  return Blend(k0, p, k1, e);
}
