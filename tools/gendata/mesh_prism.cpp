/*
 * Extrudes a convex outline into a closed prism: front and back copies of the outline at plus and
 * minus halfDepth, fans for the two caps, and two triangles per side quad, with the winding
 * checked by OrientOutward.
 */
#include "tools/gendata/mesh_shapes.h"

namespace scenegen {

Mesh MakePrism(const std::vector<OutlinePoint>& outline, float halfDepth) {
  Mesh mesh;
  const auto n = static_cast<uint32_t>(outline.size());
  for (const OutlinePoint& p : outline) mesh.vertices.push_back({p.x, p.y, halfDepth});
  for (const OutlinePoint& p : outline) mesh.vertices.push_back({p.x, p.y, -halfDepth});
  for (uint32_t i = 1; i + 1 < n; ++i) {
    mesh.faces.push_back({0, i, i + 1});          // front, facing +z
    mesh.faces.push_back({n, n + i + 1, n + i});  // back, facing -z
  }
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t j = (i + 1) % n;
    mesh.faces.push_back({i, n + i, n + j});
    mesh.faces.push_back({i, n + j, j});
  }
  OrientOutward(mesh);
  return mesh;
}

}  // namespace scenegen
