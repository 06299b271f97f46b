/*
 * Builds geodesic spheres by splitting an icosahedron's faces in four, levels times, then pushing
 * every vertex out to the given radius. Subdivision shares edge midpoints through a map keyed by
 * the sorted vertex pair, so every level keeps the mesh closed.
 */
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "tools/gendata/mesh_shapes.h"

namespace scenegen {
namespace {

Mesh Icosahedron() {
  const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;  // golden ratio
  Mesh m;
  // The twelve corners lie on three golden-ratio rectangles in the coordinate planes; they are not
  // unit length, which the final Normalize corrects.
  m.vertices = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0}, {0, -1, g}, {0, 1, g},
                {0, -1, -g}, {0, 1, -g}, {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
  m.faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
             {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
             {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  return m;
}

// Splits every face in four through its edge midpoints; a midpoint shared by two faces
// is made once, so the mesh stays closed.
Mesh Subdivide(const Mesh& in) {
  Mesh out;
  out.vertices = in.vertices;
  std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
  auto midpoint = [&](uint32_t a, uint32_t b) {
    const auto key = std::minmax(a, b);
    const auto found = midpoints.find(key);
    if (found != midpoints.end()) return found->second;
    const auto index = static_cast<uint32_t>(out.vertices.size());
    out.vertices.push_back((in.vertices[a] + in.vertices[b]) * 0.5f);
    midpoints.emplace(key, index);
    return index;
  };
  for (const Triangle& f : in.faces) {
    const uint32_t ab = midpoint(f.a, f.b), bc = midpoint(f.b, f.c), ca = midpoint(f.c, f.a);
    out.faces.push_back({f.a, ab, ca});
    out.faces.push_back({f.b, bc, ab});
    out.faces.push_back({f.c, ca, bc});
    out.faces.push_back({ab, bc, ca});
  }
  return out;
}

}  // namespace

Mesh MakeGeodesicSphere(float radius, int levels) {
  Mesh m = Icosahedron();
  // Faces grow fourfold per level: 20, 80 and 320 at levels 0, 1 and 2; levels of 0 or less leave
  // the icosahedron.
  for (int i = 0; i < levels; ++i) m = Subdivide(m);
  for (VECTOR& v : m.vertices) {
    Normalize(v);
    v *= radius;
  }
  return m;
}

}  // namespace scenegen
