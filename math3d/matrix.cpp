#include "math3d/matrix.h"

#include <cmath>

#include "math3d/mode_real.h"

void SetIdentity(MATRIX& M) { M = MATRIX(); }

void SetTranslation(MATRIX& M, float tx, float ty, float tz) {
  M = MATRIX();
  M.m[3] = tx;
  M.m[7] = ty;
  M.m[11] = tz;
}

void SetRotation(MATRIX& M, double angleA, double angleB, double angleC) {
  const ModeFloat a = Narrow(angleA), b = Narrow(angleB), c = Narrow(angleC);
  // double on purpose: std::sin(float) would pick the single-precision overload.
  const ModeDouble sa = std::sin(double{a}), ca = std::cos(double{a});
  const ModeDouble sb = std::sin(double{b}), cb = std::cos(double{b});
  const ModeDouble sc = std::sin(double{c}), cc = std::cos(double{c});
  // At angles that cancel x·y·z + v·w and its relatives, the sign of what is left
  // decides the entry's last bit.
  M = MATRIX(Narrow(sa * sb * sc + ca * cb), Narrow(sa * cc), Narrow(sa * cb * sc - ca * sb), 0,  //
             Narrow(ca * sb * sc - sa * cb), Narrow(ca * cc), Narrow(ca * cb * sc + sa * sb), 0,  //
             Narrow(cc * sb), Narrow(-sc), Narrow(cb * cc), 0,                                     //
             0, 0, 0, 1);
}

namespace {

// Below this length (the sine of the angle between the view and the vertical) the
// up direction left after removing the view's part is rounding noise, not a direction.
constexpr double kMinUpLength = 1e-6;

// A direction in double.
struct Wide {
  ModeDouble x, y, z;
};

ModeDouble Length(const Wide& v) { return Sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Wide Scaled(const Wide& v, ModeDouble divisor) {
  if (divisor == 0.0) return v;
  return {v.x / divisor, v.y / divisor, v.z / divisor};
}

}  // namespace

void SetLookAlong(MATRIX& M, const VECTOR& d) {
  // Built in double: in float, 1 - f.y² keeps almost no digits when d is close to
  // vertical, and the rows stop being square to each other (a skewed view).
  const Wide direction{d.x, d.y, d.z};
  const Wide f = Scaled(direction, Length(direction));  // a zero d stays zero
  // (0, 1, 0) with its component along f removed. Looking (nearly) straight up or
  // down leaves nothing of it, so (0, 0, 1) takes its place and the basis stays finite.
  Wide u{-f.x * f.y, 1.0 - f.y * f.y, -f.y * f.z};
  if (Length(u) < kMinUpLength) u = {-f.z * f.x, -f.z * f.y, 1.0 - f.z * f.z};
  u = Scaled(u, Length(u));
  // The right row, u × f: across a level view it cancels to nothing in y, and the
  // rounding of that nothing reaches the view's translation.
  const Wide r{u.y * f.z - u.z * f.y, u.z * f.x - u.x * f.z, u.x * f.y - u.y * f.x};
  M = MATRIX(Narrow(r.x), Narrow(r.y), Narrow(r.z), 0,  //
             Narrow(u.x), Narrow(u.y), Narrow(u.z), 0,  //
             Narrow(f.x), Narrow(f.y), Narrow(f.z), 0,  //
             0, 0, 0, 1);
}

MATRIX operator*(const MATRIX& A, const MATRIX& B) {
  MATRIX product;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      ModeFloat sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += ModeFloat(A.m[4 * r + k]) * B.m[4 * k + c];
      product.m[4 * r + c] = sum;
    }
  }
  return product;
}
