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

inline VECTOR operator+(const VECTOR& left, const VECTOR& b) {
  const ModeVector a = left;
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline VECTOR operator-(const VECTOR& left, const VECTOR& b) {
  const ModeVector a = left;
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline VECTOR operator*(const VECTOR& left, float s) {
  const ModeVector a = left;
  return {a.x * s, a.y * s, a.z * s};
}
inline ModeFloat Dot(const VECTOR& left, const VECTOR& b) {
  const ModeVector a = left;
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline VECTOR Cross(const VECTOR& left, const VECTOR& b) {
  const ModeVector a = left;
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline VECTOR& VECTOR::operator+=(const VECTOR& a) { return *this = *this + a; }
inline VECTOR& VECTOR::operator-=(const VECTOR& a) { return *this = *this - a; }
inline VECTOR& VECTOR::operator*=(float s) { return *this = *this * s; }

ModeFloat Length(const VECTOR& v);

// Scales v to unit length. A zero vector has no direction and is left (0, 0, 0).
void Normalize(VECTOR& v);
