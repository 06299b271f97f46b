/*
 * Editing helpers for Mesh values: combining, moving, scaling, rotating and measuring vertices,
 * plus a signed-volume test that flips face winding. The transforms take the mesh by value and
 * return the changed copy, so calls chain; Append and OrientOutward change their first argument in
 * place. Scaled and OrientOutward keep faces wound outward by swapping two corners of every face.
 */
#include <algorithm>
#include <cmath>

#include "tools/gendata/mesh_shapes.h"

namespace scenegen {

void Append(Mesh& into, const Mesh& part) {
  // Part's indices are shifted by the vertex count before the append: a part face {0, 1, 2}
  // appended after 8 vertices becomes {8, 9, 10}.
  const auto base = static_cast<uint32_t>(into.vertices.size());
  into.vertices.insert(into.vertices.end(), part.vertices.begin(), part.vertices.end());
  for (const Triangle& f : part.faces) into.faces.push_back({f.a + base, f.b + base, f.c + base});
}

Mesh Moved(Mesh mesh, const VECTOR& offset) {
  for (VECTOR& v : mesh.vertices) v += offset;
  return mesh;
}

Mesh Scaled(Mesh mesh, const VECTOR& factors) {
  for (VECTOR& v : mesh.vertices) v = {v.x * factors.x, v.y * factors.y, v.z * factors.z};
  // A mirroring scale turns every face inside out; turn them back.
  if (factors.x * factors.y * factors.z < 0) {
    for (Triangle& f : mesh.faces) std::swap(f.b, f.c);
  }
  return mesh;
}

VECTOR RotatedPoint(const VECTOR& p, const VECTOR& axis, float angle) {
  // Rodrigues' formula in double, so that long chains of placements stay exact enough.
  const double len = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
  // The axis need not be unit length because it is normalised here, so it must be nonzero.
  const double kx = axis.x / len, ky = axis.y / len, kz = axis.z / len;
  const double c = std::cos(angle), s = std::sin(angle);
  const double dot = kx * p.x + ky * p.y + kz * p.z;
  const double cx = ky * p.z - kz * p.y, cy = kz * p.x - kx * p.z, cz = kx * p.y - ky * p.x;
  return {float(p.x * c + cx * s + kx * dot * (1 - c)),  //
          float(p.y * c + cy * s + ky * dot * (1 - c)),  //
          float(p.z * c + cz * s + kz * dot * (1 - c))};
}

Mesh Rotated(Mesh mesh, const VECTOR& axis, float angle) {
  for (VECTOR& v : mesh.vertices) v = RotatedPoint(v, axis, angle);
  return mesh;
}

VECTOR Centre(const Mesh& mesh) {
  if (mesh.vertices.empty()) return {};
  VECTOR lo = mesh.vertices[0], hi = mesh.vertices[0];
  for (const VECTOR& v : mesh.vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  // Middle of the axis-aligned bounding box, not the vertex average: for vertices at x = 0, 1 and
  // 10 the centre's x is 5.
  return (lo + hi) * 0.5f;
}

float Reach(const Mesh& mesh) {
  // Measured from the origin, not from Centre, so a moved mesh reaches farther.
  float reach = 0;
  for (const VECTOR& v : mesh.vertices) reach = std::max<float>(reach, Length(v));
  return reach;
}

}  // namespace scenegen

namespace scenegen {

double EnclosedVolume(const Mesh& mesh) {
  double sixTimes = 0;  // each face spans a tetrahedron with the origin
  for (const Triangle& f : mesh.faces) {
    const VECTOR& a = mesh.vertices[f.a];
    const VECTOR& b = mesh.vertices[f.b];
    const VECTOR& c = mesh.vertices[f.c];
    sixTimes += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) +
                double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
                double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
  }
  return sixTimes / 6.0;
}

void OrientOutward(Mesh& mesh) {
  if (EnclosedVolume(mesh) >= 0) return;
  for (Triangle& f : mesh.faces) std::swap(f.b, f.c);
}

}  // namespace scenegen
