// The shape makers give closed meshes wound outward, of about the volume they model.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <utility>

#include "tools/gendata/mesh_shapes.h"

namespace {

using namespace scenegen;
constexpr double kPi = std::numbers::pi;

// Closed and consistently wound: every directed edge appears once, and its reverse
// belongs to exactly one other face.
std::string OpenEdges(const Mesh& mesh) {
  // Counts each directed edge; faces wound the same way traverse a shared edge in opposite
  // directions.
  std::map<std::pair<uint32_t, uint32_t>, int> edges;
  for (const Triangle& f : mesh.faces) {
    ++edges[{f.a, f.b}];
    ++edges[{f.b, f.c}];
    ++edges[{f.c, f.a}];
  }
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    // Example: a lone triangle 0-1-2 has no edge 1-0, so this returns "edge 0-1". An empty return
    // means the mesh is closed.
    if (count != 1 || reverse == edges.end() || reverse->second != 1) {
      return "edge " + std::to_string(edge.first) + "-" + std::to_string(edge.second);
    }
  }
  return "";
}

struct ShapeCase {
  const char* name;
  Mesh mesh;
  double volume;     // of the solid the mesh approximates
  double tolerance;  // relative
};

TEST(SceneMeshes, AreClosedWoundOutwardAndOfTheirVolume) {
  // rb = 44, so the rounded box is a cube of side 88, six 88×88×28 slabs, twelve quarter cylinders
  // (6πr²rb in all) and eight sphere eighths (one whole sphere).
  const double rb = 72 - 28;  // inner half size of the rounded box
  // Sizes are half extents: box {13.5, 6, 6} is 27×12×12. The house is a 20×12 rectangle plus a
  // 20×8 triangle (area 80), 18 deep.
  const ShapeCase cases[] = {
      {"geodesic sphere", MakeGeodesicSphere(40, 4), 4.0 / 3 * kPi * 40 * 40 * 40, 0.02},
      {"icosahedron", MakeGeodesicSphere(1, 0), 2.53615, 0.01},
      {"box", MakeBox({13.5f, 6, 6}), 27.0 * 12 * 12, 1e-6},
      {"rounded box", MakeRoundedBox({72, 72, 72}, 28, 20),
       8 * rb * rb * rb + 24 * 28 * rb * rb + 6 * kPi * 28 * 28 * rb + 4.0 / 3 * kPi * 28 * 28 * 28, 0.02},
      // Superellipsoid volume: 8abc * Gamma(1 + 1/n)^3 / Gamma(1 + 3/n); n = 2 is the ellipsoid.
      {"ellipsoid", MakeSuperellipsoid({30, 20, 10}, 2, 20), 4.0 / 3 * kPi * 30 * 20 * 10, 0.02},
      {"superellipsoid", MakeSuperellipsoid({92, 74, 92}, 2.6f, 20),
       8.0 * 92 * 74 * 92 * std::pow(std::tgamma(1 + 1 / 2.6), 3) / std::tgamma(1 + 3 / 2.6), 0.02},
      {"torus", MakeTorus(52, 17, 48, 20), 2 * kPi * kPi * 52 * 17 * 17, 0.02},
      {"cylinder lathe", MakeLathe({{0, 0}, {10, 0}, {10, 30}, {0, 30}}, 64), kPi * 100 * 30, 0.01},
      {"house prism", MakePrism({{-10, 0}, {10, 0}, {10, 12}, {0, 20}, {-10, 12}}, 9), (240 + 80) * 18.0, 1e-6},
      {"torus knot", MakeTorusKnot(2, 3, 62, 26, 15, 180, 12), 0, 0},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(OpenEdges(c.mesh), "");
    const double volume = EnclosedVolume(c.mesh);
    EXPECT_GT(volume, 0);
    // A zero volume, as for the torus knot, checks only closure and a positive volume.
    if (c.volume > 0) {
      EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
    }
  }
}

TEST(SceneMeshes, PlacingKeepsFacesOutward) {
  const Mesh mirrored = Scaled(MakeBox({1, 2, 3}), {-1, 1, 1});
  // Half sizes {1, 2, 3} give 2×4×6 = 48. Mirroring in x reverses the winding, so a positive
  // result means Scaled puts it right.
  EXPECT_NEAR(EnclosedVolume(mirrored), 48, 1e-4);
  const Mesh turned = Moved(Rotated(MakeTorus(10, 2, 24, 8), {1, 1, 0}, 2.0f), {100, -50, 7});
  EXPECT_NEAR(EnclosedVolume(turned), EnclosedVolume(MakeTorus(10, 2, 24, 8)), 1.0);
  const VECTOR quarter = RotatedPoint({1, 0, 0}, {0, 0, 1}, float(kPi / 2));  // counter-clockwise about z
  EXPECT_NEAR(quarter.x, 0, 1e-6);
  EXPECT_NEAR(quarter.y, 1, 1e-6);
}

TEST(SceneMeshes, HeightFieldFacesUp) {
  const Mesh field = MakeHeightField(4, 3, 10, [](float x, float z) { return 0.1f * x * z; });
  EXPECT_EQ(field.faces.size(), 24u);
  for (const Triangle& f : field.faces) {
    // By the right-hand rule, n.y > 0 means the corners run counter-clockwise seen from above.
    const VECTOR n = Cross(field.vertices[f.b] - field.vertices[f.a], field.vertices[f.c] - field.vertices[f.a]);
    EXPECT_GT(n.y, 0);
  }
}

}  // namespace
