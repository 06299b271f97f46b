#include <algorithm>
#include <array>
#include <map>

#include "tools/gendata/mesh_shapes.h"

namespace scenegen {
namespace {

struct GridAxis {
  int x, y, z;
};

// The six faces of the cube: outward normal, then two in-face directions whose cross
// product is that normal, so cells walked (u, v) -> (u+1, v) -> (u+1, v+1) run
// counter-clockwise seen from outside.
struct CubeFace {
  GridAxis normal, u, v;
};
constexpr std::array<CubeFace, 6> kCubeFaces = {{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
}};

// Grid coordinate (0..cells) of the face's starting corner along one axis.
int CornerCoordinate(int normal, int u, int v, int cells) {
  if (normal != 0) return normal > 0 ? cells : 0;
  if (u != 0) return u > 0 ? 0 : cells;
  if (v != 0) return v > 0 ? 0 : cells;
  return 0;
}

}  // namespace

Mesh MakeRoundedBox(const VECTOR& halfSize, float edgeRadius, int cells) {
  Mesh mesh;
  // Grid points on the cube's surface are keyed by integer coordinates, so the points
  // on an edge shared by two faces are made once and the mesh is closed.
  std::map<std::array<int, 3>, uint32_t> made;
  const VECTOR inner = {halfSize.x - edgeRadius, halfSize.y - edgeRadius, halfSize.z - edgeRadius};
  auto vertex = [&](const std::array<int, 3>& g) {
    const auto found = made.find(g);
    if (found != made.end()) return found->second;
    const VECTOR onCube = {halfSize.x * (2.0f * g[0] / cells - 1), halfSize.y * (2.0f * g[1] / cells - 1),
                           halfSize.z * (2.0f * g[2] / cells - 1)};
    const VECTOR core = {std::clamp(onCube.x, -inner.x, inner.x), std::clamp(onCube.y, -inner.y, inner.y),
                         std::clamp(onCube.z, -inner.z, inner.z)};
    VECTOR out = onCube - core;
    Normalize(out);
    const auto index = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(core + out * edgeRadius);
    made.emplace(g, index);
    return index;
  };
  for (const CubeFace& f : kCubeFaces) {
    const std::array<int, 3> corner = {CornerCoordinate(f.normal.x, f.u.x, f.v.x, cells),
                                       CornerCoordinate(f.normal.y, f.u.y, f.v.y, cells),
                                       CornerCoordinate(f.normal.z, f.u.z, f.v.z, cells)};
    auto at = [&](int i, int j) {
      return vertex({corner[0] + f.u.x * i + f.v.x * j, corner[1] + f.u.y * i + f.v.y * j,
                     corner[2] + f.u.z * i + f.v.z * j});
    };
    for (int j = 0; j < cells; ++j) {
      for (int i = 0; i < cells; ++i) {
        const uint32_t p00 = at(i, j), p10 = at(i + 1, j), p11 = at(i + 1, j + 1), p01 = at(i, j + 1);
        mesh.faces.push_back({p00, p10, p11});
        mesh.faces.push_back({p00, p11, p01});
      }
    }
  }
  return mesh;
}

Mesh MakeBox(const VECTOR& halfSize) { return MakeRoundedBox(halfSize, 0.0f, 1); }

}  // namespace scenegen
