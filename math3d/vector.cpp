#include "math3d/vector.h"

#include <cmath>

// The sum of squares is formed in double: float squares of components below about
// 1e-19 would underflow to 0, and dividing such a vector by that length would give
// infinities instead of a direction.
static double LengthWide(const VECTOR& v) {
  const double x = v.x;
  const double y = v.y;
  const double z = v.z;
  return std::sqrt(x * x + y * y + z * z);
}

float Length(const VECTOR& v) { return FloatInMode(LengthWide(v)); }

void Normalize(VECTOR& v) {
  const double length = LengthWide(v);
  if (length == 0) return;
  // Dividing rather than multiplying by the reciprocal keeps axis-aligned vectors
  // exact in every rounding mode: under round-down, 5 * (1 / 5.0) is just below 1.
  v.x = FloatInMode(v.x / length);
  v.y = FloatInMode(v.y / length);
  v.z = FloatInMode(v.z / length);
}
