#include <cmath>

#include "tools/gendata/mesh_shapes.h"

namespace scenegen {

Mesh MakeSuperellipsoid(const VECTOR& halfSize, float exponent, int cells) {
  // A rounded box whose edge radius is its whole half size is a cube grid pushed onto
  // the unit sphere: evenly spread directions with no crowding at poles.
  Mesh mesh = MakeRoundedBox({1, 1, 1}, 1.0f, cells);
  for (VECTOR& v : mesh.vertices) {
    // Along direction v the surface lies where r^n * (|vx|^n + |vy|^n + |vz|^n) = 1.
    const float sum = std::pow(std::fabs(v.x), exponent) + std::pow(std::fabs(v.y), exponent) +
                      std::pow(std::fabs(v.z), exponent);
    const float r = std::pow(sum, -1.0f / exponent);
    v = {v.x * r * halfSize.x, v.y * r * halfSize.y, v.z * r * halfSize.z};
  }
  return mesh;
}

}  // namespace scenegen
