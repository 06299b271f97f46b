// vector.h - VECTOR, a point or direction in the model's space (y up).
//
// A plain value of three floats, copied freely, no heap. Operators work component by
// component, every result rounded in the thread's mode (math3d/mode_real.h); the
// matrix forms (Transform, v *= M) live in matrix.h.
//
//   VECTOR d = target - eye;
//   Normalize(d);                        // a zero vector stays (0, 0, 0)
//   float facing = Dot(normal, d);
#pragma once

#include "math3d/mode_lanes.h"
#include "math3d/mode_real.h"

struct VECTOR {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr VECTOR() = default;
  constexpr VECTOR(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  VECTOR& operator+=(const VECTOR& a);
  VECTOR& operator-=(const VECTOR& a);
  VECTOR& operator*=(float s);
};

// The components as numbers that round in the mode, for the operators below.
struct ModeVector {
  ModeFloat x, y, z;
  ModeVector(const VECTOR& v) : x(v.x), y(v.y), z(v.z) {}
};

// Where the rounding is done by hand, the three components go through four lanes at
// once (math3d/mode_lanes.h), for the same bits.
inline Lanes LanesOf(const VECTOR& v) { return Lanes{v.x, v.y, v.z, 0.0f}; }
inline VECTOR VectorOf(Lanes lanes) { return {lanes[0], lanes[1], lanes[2]}; }

inline VECTOR operator+(const VECTOR& left, const VECTOR& b) {
  if (LanesByHand()) return VectorOf(LanesSum(LanesOf(left), LanesOf(b)));
  const ModeVector a = left;
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline VECTOR operator-(const VECTOR& left, const VECTOR& b) {
  if (LanesByHand()) return VectorOf(LanesDifference(LanesOf(left), LanesOf(b)));
  const ModeVector a = left;
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline VECTOR operator*(const VECTOR& left, float s) {
  if (LanesByHand()) return VectorOf(LanesProduct(LanesOf(left), LanesAll(s)));
  const ModeVector a = left;
  return {a.x * s, a.y * s, a.z * s};
}
// (a.x·b.x + a.y·b.y) + a.z·b.z, the products in lanes.
inline float LanesDot(const VECTOR& a, const VECTOR& b) {
  const Lanes products = LanesProduct(LanesOf(a), LanesOf(b));
  return rounded_down_by_hand::Sum(rounded_down_by_hand::Sum(products[0], products[1]), products[2]);
}
inline ModeFloat Dot(const VECTOR& left, const VECTOR& b) {
  if (LanesByHand()) return LanesDot(left, b);
  const ModeVector a = left;
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
// a × b in three lanes, each component as Cross forms it: a.y·b.z - a.z·b.y and so on.
inline VECTOR LanesCross(const VECTOR& a, const VECTOR& b) {
  const Lanes l = LanesOf(a), r = LanesOf(b);
  const Lanes lYZX = __builtin_shufflevector(l, l, 1, 2, 0, 3), rZXY = __builtin_shufflevector(r, r, 2, 0, 1, 3);
  const Lanes lZXY = __builtin_shufflevector(l, l, 2, 0, 1, 3), rYZX = __builtin_shufflevector(r, r, 1, 2, 0, 3);
  return VectorOf(LanesDifference(LanesProduct(lYZX, rZXY), LanesProduct(lZXY, rYZX)));
}
inline VECTOR Cross(const VECTOR& left, const VECTOR& b) {
  if (LanesByHand()) return LanesCross(left, b);
  const ModeVector a = left;
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline VECTOR& VECTOR::operator+=(const VECTOR& a) { return *this = *this + a; }
inline VECTOR& VECTOR::operator-=(const VECTOR& a) { return *this = *this - a; }
inline VECTOR& VECTOR::operator*=(float s) { return *this = *this * s; }

ModeFloat Length(const VECTOR& v);

// Scales v to unit length. A zero vector has no direction and is left (0, 0, 0).
void Normalize(VECTOR& v);
