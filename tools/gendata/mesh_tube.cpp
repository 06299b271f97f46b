#include <cmath>
#include <numbers>

#include "tools/gendata/mesh_shapes.h"

namespace scenegen {
namespace {

struct Point3 {
  double x, y, z;
};

Point3 operator-(const Point3& a, const Point3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 operator+(const Point3& a, const Point3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 operator*(const Point3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const Point3& a, const Point3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3 Cross(const Point3& a, const Point3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Point3 Unit(const Point3& a) { return a * (1.0 / std::sqrt(Dot(a, a))); }

using Curve = Point3 (*)(double turn, const double* shape);

// Sweeps a circle round a closed curve (turn 0..1). The ring at each point lies in
// the curve's normal plane, oriented by the Frenet frame, which closes on itself for
// every curve here because none of them has a straight stretch.
Mesh Sweep(Curve curve, const double* shape, float tubeRadius, int segments, int sides) {
  constexpr double kDelta = 1e-4;  // turn step for the numerical derivatives
  Mesh mesh;
  for (int i = 0; i < segments; ++i) {
    const double s = double(i) / segments;
    const Point3 c = curve(s, shape);
    const Point3 before = curve(s - kDelta, shape), after = curve(s + kDelta, shape);
    const Point3 tangent = Unit(after - before);
    const Point3 bend = after + before - c * 2.0;
    const Point3 normal = Unit(bend - tangent * Dot(bend, tangent));
    const Point3 binormal = Cross(tangent, normal);
    for (int j = 0; j < sides; ++j) {
      const double a = 2 * std::numbers::pi * j / sides;
      const Point3 p = c + (normal * std::cos(a) + binormal * std::sin(a)) * double(tubeRadius);
      mesh.vertices.push_back({float(p.x), float(p.y), float(p.z)});
    }
  }
  auto at = [&](int i, int j) { return uint32_t((i % segments) * sides + (j % sides)); };
  for (int i = 0; i < segments; ++i) {
    for (int j = 0; j < sides; ++j) {
      mesh.faces.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
      mesh.faces.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
    }
  }
  OrientOutward(mesh);
  return mesh;
}

// shape: major radius.
Point3 Circle(double turn, const double* shape) {
  const double a = 2 * std::numbers::pi * turn;
  return {shape[0] * std::cos(a), 0, shape[0] * std::sin(a)};
}

// shape: p, q, major radius, minor radius.
Point3 TorusKnot(double turn, const double* shape) {
  const double a = 2 * std::numbers::pi * turn;
  const double r = shape[2] + shape[3] * std::cos(shape[1] * a);
  return {r * std::cos(shape[0] * a), shape[3] * std::sin(shape[1] * a), r * std::sin(shape[0] * a)};
}

}  // namespace

Mesh MakeTorus(float majorRadius, float tubeRadius, int segments, int sides) {
  const double shape[] = {majorRadius};
  return Sweep(Circle, shape, tubeRadius, segments, sides);
}

Mesh MakeTorusKnot(int p, int q, float majorRadius, float minorRadius, float tubeRadius, int segments,
                   int sides) {
  const double shape[] = {double(p), double(q), majorRadius, minorRadius};
  return Sweep(TorusKnot, shape, tubeRadius, segments, sides);
}

}  // namespace scenegen
