/*
 * Builds an open height field: a grid of (cellsX + 1) by (cellsZ + 1) vertices centred on the
 * origin, heights sampled from the given function, and two triangles per cell.
 */
#include "tools/gendata/mesh_shapes.h"

namespace scenegen {

Mesh MakeHeightField(int cellsX, int cellsZ, float cell, const HeightFunction& height) {
  Mesh mesh;
  const float x0 = -0.5f * cellsX * cell, z0 = -0.5f * cellsZ * cell;
  for (int i = 0; i <= cellsX; ++i) {
    for (int j = 0; j <= cellsZ; ++j) {
      const float x = x0 + i * cell, z = z0 + j * cell;
      mesh.vertices.push_back({x, height(x, z), z});
    }
  }
  // Vertices were pushed with z innermost, so the index is i * (cellsZ + 1) + j; with cellsZ = 4,
  // vertex (1, 2) is 7.
  auto at = [&](int i, int j) { return uint32_t(i * (cellsZ + 1) + j); };
  for (int i = 0; i < cellsX; ++i) {
    for (int j = 0; j < cellsZ; ++j) {
      // Alternate the diagonal so the wireframe reads as a weave, not as stripes.
      const uint32_t p00 = at(i, j), p10 = at(i + 1, j), p01 = at(i, j + 1), p11 = at(i + 1, j + 1);
      if ((i + j) % 2 == 0) {
        mesh.faces.push_back({p00, p01, p10});
        mesh.faces.push_back({p10, p01, p11});
      } else {
        mesh.faces.push_back({p00, p01, p11});
        mesh.faces.push_back({p00, p11, p10});
      }
    }
  }
  return mesh;
}

}  // namespace scenegen
