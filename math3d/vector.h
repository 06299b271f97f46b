// vector.h - VECTOR, a point or direction in the model's space (y up).
//
// A plain value of three floats, copied freely, no heap. Operators work component by
// component; the matrix forms (Transform, v *= M) live in matrix.h.
//
//   VECTOR d = target - eye;
//   Normalize(d);                        // a zero vector stays (0, 0, 0)
//   float facing = Dot(normal, d);
#pragma once

struct VECTOR {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr VECTOR() = default;
  constexpr VECTOR(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr VECTOR& operator+=(const VECTOR& a) {
    x += a.x;
    y += a.y;
    z += a.z;
    return *this;
  }
  constexpr VECTOR& operator-=(const VECTOR& a) {
    x -= a.x;
    y -= a.y;
    z -= a.z;
    return *this;
  }
  constexpr VECTOR& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
};

constexpr VECTOR operator+(const VECTOR& a, const VECTOR& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
constexpr VECTOR operator-(const VECTOR& a, const VECTOR& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
constexpr VECTOR operator*(const VECTOR& a, float s) { return {a.x * s, a.y * s, a.z * s}; }

constexpr float Dot(const VECTOR& a, const VECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr VECTOR Cross(const VECTOR& a, const VECTOR& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const VECTOR& v);

// Scales v to unit length. A zero vector has no direction and is left (0, 0, 0).
void Normalize(VECTOR& v);
