// quat.h - QUAT, an orientation as a quaternion (w scalar first).
//
// A plain value of four floats, no heap. A new QUAT is (1, 0, 0, 0). FromAxisAngle
// stores the conjugate of the textbook quaternion and ToMatrix transposes, so
// ToMatrix(FromAxisAngle(angle, axis)) turns counter-clockwise about the axis.
//
//   QUAT key = previous * FromAxisAngle(angle, ax, ay, az);  // turns by previous first
//   MATRIX R = ToMatrix(Slerp(key0, key1, t));
#pragma once

#include "math3d/matrix.h"

struct QUAT {
  float w = 1;
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr QUAT() = default;
  constexpr QUAT(float w_, float x_, float y_, float z_) : w(w_), x(x_), y(y_), z(z_) {}
};

constexpr QUAT operator*(const QUAT& p, const QUAT& q) {
  return {p.w * q.w - (p.x * q.x + p.y * q.y + p.z * q.z),  //
          p.w * q.x + q.w * p.x + p.y * q.z - p.z * q.y,    //
          p.w * q.y + q.w * p.y + p.z * q.x - p.x * q.z,    //
          p.w * q.z + q.w * p.z + p.x * q.y - p.y * q.x};
}

// Scales q to unit length; the zero quaternion becomes (1, 0, 0, 0).
void Normalize(QUAT& q);

// angle in radians; an axis shorter than 2^-23 gives (1, 0, 0, 0).
QUAT FromAxisAngle(float angle, float ax, float ay, float az);

// The rotation matrix of q, without normalising q first.
MATRIX ToMatrix(const QUAT& q);

// Spherical interpolation from p (t = 0) to q (t = 1). The result is not normalised,
// and no sign flip is made: with a negative dot product it takes the longer arc.
QUAT Slerp(const QUAT& p, const QUAT& q, float t);
