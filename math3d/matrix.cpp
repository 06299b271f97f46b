#include "math3d/matrix.h"

#include <cmath>

void SetIdentity(MATRIX& M) { M = MATRIX(); }

void SetTranslation(MATRIX& M, float tx, float ty, float tz) {
  M = MATRIX();
  M.m[3] = tx;
  M.m[7] = ty;
  M.m[11] = tz;
}

void SetRotation(MATRIX& M, float a, float b, float c) {
  // double on purpose: std::sin(float) would pick the single-precision overload.
  const double sa = std::sin(double{a}), ca = std::cos(double{a});
  const double sb = std::sin(double{b}), cb = std::cos(double{b});
  const double sc = std::sin(double{c}), cc = std::cos(double{c});
  auto f = [](double value) { return static_cast<float>(value); };
  M = MATRIX(f(sa * sb * sc + ca * cb), f(sa * cc), f(sa * cb * sc - ca * sb), 0,  //
             f(ca * sb * sc - sa * cb), f(ca * cc), f(ca * cb * sc + sa * sb), 0,  //
             f(cc * sb), f(-sc), f(cb * cc), 0,                                    //
             0, 0, 0, 1);
}

void SetLookAlong(MATRIX& M, const VECTOR& d) {
  VECTOR f = d;
  Normalize(f);
  // (0, 1, 0) with its component along f removed. Looking straight up or down
  // leaves nothing of it, so (0, 0, 1) takes its place and the basis stays finite.
  VECTOR u(-f.x * f.y, 1 - f.y * f.y, -f.y * f.z);
  if (u.x == 0 && u.y == 0 && u.z == 0) u = VECTOR(-f.z * f.x, -f.z * f.y, 1 - f.z * f.z);
  Normalize(u);
  const VECTOR r = Cross(u, f);
  M = MATRIX(r.x, r.y, r.z, 0,  //
             u.x, u.y, u.z, 0,  //
             f.x, f.y, f.z, 0,  //
             0, 0, 0, 1);
}

MATRIX operator*(const MATRIX& A, const MATRIX& B) {
  MATRIX product;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += A.m[4 * r + k] * B.m[4 * k + c];
      product.m[4 * r + c] = sum;
    }
  }
  return product;
}
