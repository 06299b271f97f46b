#include "math3d/vector.h"

#include <cmath>

// The sum of squares is formed in double: float squares of components below about
// 1e-19 would underflow to 0, and dividing such a vector by that length would give
// infinities instead of a direction. The square of a float is exact in double.
static ModeDouble LengthWide(const VECTOR& v) {
  const ModeVector a = v;
  return Sqrt(Square(a.x) + Square(a.y) + Square(a.z));
}

ModeFloat Length(const VECTOR& v) { return Narrow(LengthWide(v)); }

void Normalize(VECTOR& v) {
  const ModeDouble length = LengthWide(v);
  if (length == 0.0) return;
  // Dividing rather than multiplying by the reciprocal keeps axis-aligned vectors
  // exact in every rounding mode: under round-down, 5 * (1 / 5.0) is just below 1.
  v.x = Narrow(v.x / length);
  v.y = Narrow(v.y / length);
  v.z = Narrow(v.z / length);
}
