/*
 * Builds a surface of revolution: each profile point becomes a ring of sides vertices at its
 * height, or one pole vertex when its radius is zero, and neighbouring rings are joined by quads
 * split in two, or by fans at poles.
 */
#include <cmath>
#include <numbers>

#include "tools/gendata/mesh_shapes.h"

namespace scenegen {

Mesh MakeLathe(const std::vector<ProfilePoint>& profile, int sides, float turn) {
  Mesh mesh;
  // Each profile point becomes a ring of `sides` vertices, or one pole on the axis.
  std::vector<uint32_t> firstOf;
  for (const ProfilePoint& p : profile) {
    firstOf.push_back(static_cast<uint32_t>(mesh.vertices.size()));
    if (p.radius == 0) {
      mesh.vertices.push_back({0, p.height, 0});
      continue;
    }
    for (int k = 0; k < sides; ++k) {
      const double a = turn + 2 * std::numbers::pi * k / sides;
      mesh.vertices.push_back({float(p.radius * std::cos(a)), p.height, float(p.radius * std::sin(a))});
    }
  }
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    const bool lowPole = profile[i].radius == 0, highPole = profile[i + 1].radius == 0;
    // Two poles in a row have no surface between them.
    if (lowPole && highPole) continue;
    for (int k = 0; k < sides; ++k) {
      const int next = (k + 1) % sides;
      const uint32_t lo0 = firstOf[i] + (lowPole ? 0 : k), lo1 = firstOf[i] + (lowPole ? 0 : next);
      const uint32_t hi0 = firstOf[i + 1] + (highPole ? 0 : k), hi1 = firstOf[i + 1] + (highPole ? 0 : next);
      if (!lowPole) mesh.faces.push_back({lo0, hi0, lo1});
      if (!highPole) mesh.faces.push_back({lo1, hi0, hi1});
    }
  }
  // Winding follows the ring order, so it is flipped here if the enclosed volume came out
  // negative.
  OrientOutward(mesh);
  return mesh;
}

}  // namespace scenegen
