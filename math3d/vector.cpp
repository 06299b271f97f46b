#include "math3d/vector.h"

#include <cmath>

#include "math3d/rounding.h"

// The sum of squares is formed in double: float squares of components below about
// 1e-19 would underflow to 0, and dividing such a vector by that length would give
// infinities instead of a direction. The square of a float is exact in double; the
// sums, the root and the quotients round as the thread's mode says.
static double LengthWide(const VECTOR& v) {
  const double x = v.x;
  const double y = v.y;
  const double z = v.z;
  return SqrtInMode(AddInMode(AddInMode(x * x, y * y), z * z));
}

float Length(const VECTOR& v) { return FloatInMode(LengthWide(v)); }

void Normalize(VECTOR& v) {
  const double length = LengthWide(v);
  if (length == 0) return;
  // Dividing rather than multiplying by the reciprocal keeps axis-aligned vectors
  // exact in every rounding mode: under round-down, 5 * (1 / 5.0) is just below 1.
  v.x = FloatInMode(DivInMode(double(v.x), length));
  v.y = FloatInMode(DivInMode(double(v.y), length));
  v.z = FloatInMode(DivInMode(double(v.z), length));
}
