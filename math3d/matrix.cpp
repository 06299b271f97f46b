#include "math3d/matrix.h"

#include <cmath>

#include "math3d/rounding.h"

void SetIdentity(MATRIX& M) { M = MATRIX(); }

void SetTranslation(MATRIX& M, float tx, float ty, float tz) {
  M = MATRIX();
  M.m[3] = tx;
  M.m[7] = ty;
  M.m[11] = tz;
}

void SetRotation(MATRIX& M, double angleA, double angleB, double angleC) {
  const float a = FloatRoundedDown(angleA), b = FloatRoundedDown(angleB), c = FloatRoundedDown(angleC);
  // double on purpose: std::sin(float) would pick the single-precision overload.
  const double sa = std::sin(double{a}), ca = std::cos(double{a});
  const double sb = std::sin(double{b}), cb = std::cos(double{b});
  const double sc = std::sin(double{c}), cc = std::cos(double{c});
  // x·y·z + v·w and its relatives, every step rounded down; at angles that cancel
  // them the sign of what is left decides the entry's last bit.
  const auto mul = [](double x, double y) { return MulInMode(x, y); };
  const auto triple = [&](double x, double y, double z) { return mul(mul(x, y), z); };
  auto f = [](double value) { return FloatRoundedDown(value); };
  M = MATRIX(f(AddInMode(triple(sa, sb, sc), mul(ca, cb))), f(mul(sa, cc)),  //
             f(SubInMode(triple(sa, cb, sc), mul(ca, sb))), 0,                  //
             f(SubInMode(triple(ca, sb, sc), mul(sa, cb))), f(mul(ca, cc)),     //
             f(AddInMode(triple(ca, cb, sc), mul(sa, sb))), 0,                  //
             f(mul(cc, sb)), f(-sc), f(mul(cb, cc)), 0,                         //
             0, 0, 0, 1);
}

namespace {

// Below this length (the sine of the angle between the view and the vertical) the
// up direction left after removing the view's part is rounding noise, not a direction.
constexpr double kMinUpLength = 1e-6;

// A direction in double, every operation on it rounded as the thread's mode says.
struct Wide {
  double x, y, z;
};

double Product(double a, double b) { return MulInMode(a, b); }

// a·b - c·d
double Difference(double a, double b, double c, double d) { return SubInMode(Product(a, b), Product(c, d)); }

double Length(const Wide& v) {
  return SqrtInMode(AddInMode(AddInMode(Product(v.x, v.x), Product(v.y, v.y)), Product(v.z, v.z)));
}

Wide Scaled(const Wide& v, double divisor) {
  if (divisor == 0) return v;
  return {DivInMode(v.x, divisor), DivInMode(v.y, divisor), DivInMode(v.z, divisor)};
}

}  // namespace

void SetLookAlong(MATRIX& M, const VECTOR& d) {
  // Built in double: in float, 1 - f.y² keeps almost no digits when d is close to
  // vertical, and the rows stop being square to each other (a skewed view).
  const Wide direction{d.x, d.y, d.z};
  const Wide f = Scaled(direction, Length(direction));  // a zero d stays zero
  // (0, 1, 0) with its component along f removed. Looking (nearly) straight up or
  // down leaves nothing of it, so (0, 0, 1) takes its place and the basis stays finite.
  Wide u{Product(-f.x, f.y), SubInMode(1.0, Product(f.y, f.y)), Product(-f.y, f.z)};
  if (Length(u) < kMinUpLength) u = {Product(-f.z, f.x), Product(-f.z, f.y), SubInMode(1.0, Product(f.z, f.z))};
  u = Scaled(u, Length(u));
  // The right row, u × f: across a level view it cancels to nothing in y, and the
  // rounding of that nothing reaches the view's translation.
  const Wide r{Difference(u.y, f.z, u.z, f.y), Difference(u.z, f.x, u.x, f.z), Difference(u.x, f.y, u.y, f.x)};
  auto n = [](double value) { return FloatInMode(value); };
  M = MATRIX(n(r.x), n(r.y), n(r.z), 0,  //
             n(u.x), n(u.y), n(u.z), 0,  //
             n(f.x), n(f.y), n(f.z), 0,  //
             0, 0, 0, 1);
}

MATRIX operator*(const MATRIX& A, const MATRIX& B) {
  MATRIX product;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum = AddInMode(sum, MulInMode(A.m[4 * r + k], B.m[4 * k + c]));
      product.m[4 * r + c] = sum;
    }
  }
  return product;
}
