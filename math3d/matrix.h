// matrix.h - MATRIX, an affine transform of VECTORs.
//
// 16 floats row by row: element (row r, column c) is m[4 * r + c]. Points are column
// vectors, p' = M·p with an implied fourth coordinate 1, so the translation is the
// fourth column (m[3], m[7], m[11]); point transforms ignore the fourth row.
// A new MATRIX is the identity. A · B transforms by B first, then by A.
//
//   MATRIX view;
//   SetLookAlong(view, target - eye);
//   VECTOR p = Transform(vertex - eye, view);
#pragma once

#include "math3d/vector.h"

struct MATRIX {
  float m[16] = {1, 0, 0, 0,  //
                 0, 1, 0, 0,  //
                 0, 0, 1, 0,  //
                 0, 0, 0, 1};

  constexpr MATRIX() = default;
  constexpr MATRIX(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                   float m9, float m10, float m11, float m12, float m13, float m14, float m15)
      : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15} {}
};

void SetIdentity(MATRIX& M);
void SetTranslation(MATRIX& M, float tx, float ty, float tz);

// Z(a) · X(c) · Y(b): the first angle turns about z, the second about y, the third
// about x (radians). The angles and the entries are single precision, narrowed from
// double in the thread's mode: parts pass angles that grow with the show's time,
// where one unit in the last place moves a point by a visible fraction of a pixel.
void SetRotation(MATRIX& M, double a, double b, double c);

// Camera basis for viewing along d: rows right, up, forward, so Transform gives x
// right, y up and z along d. Up is (0, 1, 0); when d is vertical it is (0, 0, 1).
void SetLookAlong(MATRIX& M, const VECTOR& d);

MATRIX operator*(const MATRIX& A, const MATRIX& B);

// The matrix m (a MATRIX's 16 floats) times a as Transform computes it,
// ((m0·x + m1·y) + m2·z) + m3 in each row, the three rows in three lanes.
inline VECTOR LanesTransform(const VECTOR& a, const float* m) {
  const Lanes column0{m[0], m[4], m[8], 0.0f};
  const Lanes column1{m[1], m[5], m[9], 0.0f};
  const Lanes column2{m[2], m[6], m[10], 0.0f};
  const Lanes column3{m[3], m[7], m[11], 0.0f};
  Lanes row = LanesProduct(column0, LanesAll(a.x));
  row = LanesSum(row, LanesProduct(column1, LanesAll(a.y)));
  row = LanesSum(row, LanesProduct(column2, LanesAll(a.z)));
  return VectorOf(LanesSum(row, column3));
}

// M·a, every product and sum rounded in the thread's mode, the x row as
// ((m0·x + m1·y) + m2·z) + m3.
inline VECTOR Transform(const VECTOR& a, const MATRIX& M) {
  if (LanesByHand()) return LanesTransform(a, M.m);
  const ModeVector p = a;
  const auto row = [&p](const float* m) { return m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3]; };
  return {row(M.m), row(M.m + 4), row(M.m + 8)};
}

inline VECTOR& operator*=(VECTOR& v, const MATRIX& M) {
  v = Transform(v, M);
  return v;
}
