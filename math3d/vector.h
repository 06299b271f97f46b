// vector.h - VECTOR, a point or direction in the model's space (y up).
//
// A plain value of three floats, copied freely, no heap. Operators work component by
// component, every result rounded down on every target (math3d/rounding.h); the
// matrix forms (Transform, v *= M) live in matrix.h.
//
//   VECTOR d = target - eye;
//   Normalize(d);                        // a zero vector stays (0, 0, 0)
//   float facing = Dot(normal, d);
#pragma once

#include "math3d/rounding.h"

struct VECTOR {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr VECTOR() = default;
  constexpr VECTOR(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  VECTOR& operator+=(const VECTOR& a) {
    x = AddInMode(x, a.x);
    y = AddInMode(y, a.y);
    z = AddInMode(z, a.z);
    return *this;
  }
  VECTOR& operator-=(const VECTOR& a) {
    x = SubInMode(x, a.x);
    y = SubInMode(y, a.y);
    z = SubInMode(z, a.z);
    return *this;
  }
  VECTOR& operator*=(float s) {
    x = MulInMode(x, s);
    y = MulInMode(y, s);
    z = MulInMode(z, s);
    return *this;
  }
};

inline VECTOR operator+(const VECTOR& a, const VECTOR& b) {
  return {AddInMode(a.x, b.x), AddInMode(a.y, b.y), AddInMode(a.z, b.z)};
}
inline VECTOR operator-(const VECTOR& a, const VECTOR& b) {
  return {SubInMode(a.x, b.x), SubInMode(a.y, b.y), SubInMode(a.z, b.z)};
}
inline VECTOR operator*(const VECTOR& a, float s) { return {MulInMode(a.x, s), MulInMode(a.y, s), MulInMode(a.z, s)}; }
inline float Dot(const VECTOR& a, const VECTOR& b) {
  return AddInMode(AddInMode(MulInMode(a.x, b.x), MulInMode(a.y, b.y)), MulInMode(a.z, b.z));
}
inline VECTOR Cross(const VECTOR& a, const VECTOR& b) {
  return {SubInMode(MulInMode(a.y, b.z), MulInMode(a.z, b.y)), SubInMode(MulInMode(a.z, b.x), MulInMode(a.x, b.z)),
          SubInMode(MulInMode(a.x, b.y), MulInMode(a.y, b.x))};
}
float Length(const VECTOR& v);

// Scales v to unit length. A zero vector has no direction and is left (0, 0, 0).
void Normalize(VECTOR& v);
