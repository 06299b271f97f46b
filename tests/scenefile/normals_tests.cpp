// Vertex normals: equal weight per face, nothing from faces without area, never NaN.
#include <cmath>
#include <limits>

#include "scene_fixture.h"

namespace {

// A scene with one object made of the given vertices and faces, indices as given.
Scene OneObject(std::vector<VECTOR> positions, std::vector<FACE> faces) {
  Scene scene;
  for (const VECTOR& p : positions) scene.vertices.push_back({p, {9, 9, 9}});
  scene.faces = std::move(faces);
  scene.vertexCount = static_cast<uint32_t>(scene.vertices.size());
  scene.faceCount = static_cast<uint32_t>(scene.faces.size());
  OBJECT object;
  object.endVertex = scene.vertexCount;
  object.endFace = scene.faceCount;
  scene.objects.push_back(object);
  scene.objectCount = 1;
  ComputeNormals(scene, scene.objects[0]);
  return scene;
}

void ExpectVector(const VECTOR& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-6f);
  EXPECT_NEAR(v.y, y, 1e-6f);
  EXPECT_NEAR(v.z, z, 1e-6f);
}

using NormalsTest = SceneFileTest;

// Stretching a box changes its faces' areas, not the directions of their normals, so
// every corner keeps its normal.
TEST_F(NormalsTest, CornersGetTheSumOfUnitFaceNormalsWhateverTheFaceSizes) {
  TdsScene cube;
  cube.objects.push_back(MakeCube("cube"));
  TdsScene stretched = cube;
  for (VECTOR& v : stretched.objects[0].vertices) {
    v.x *= 10;
    v.z *= 0.25f;
  }
  const Scene a = Load(cube);
  const Scene b = Load(stretched);
  for (uint32_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const VECTOR& n = a.vertices[i].normal;
    EXPECT_NEAR(Length(n), 1, 1e-6f);
    EXPECT_GT(Dot(n, a.vertices[i].position), 0.0f);  // wound outwards
    ExpectVector(b.vertices[i].normal, n.x, n.y, n.z);
  }
  // Corner 0 is in two triangles of each of its three sides.
  const float third = 1 / std::sqrt(3.0f);
  ExpectVector(a.vertices[0].normal, -third, -third, -third);
}

TEST_F(NormalsTest, FacesWithoutAreaAndVerticesWithoutFacesGiveNothing) {
  const float big = std::numeric_limits<float>::max();
  const Scene scene = OneObject(
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {5, 5, 5}, {5, 5, 5}, {9, 9, 9}, {-big, 0, 0}, {big, 0, 0}, {0, big, 0}},
      {{0, 2, 1, 0},   // a unit triangle facing +y
       {0, 1, 1, 0},   // a degenerate one touching it
       {3, 4, 3, 0},   // all three corners in one point
       {6, 7, 8, 0}}); // so large its normal overflows
  ExpectVector(scene.vertices[0].normal, 0, 1, 0);
  ExpectVector(scene.vertices[1].normal, 0, 1, 0);
  ExpectVector(scene.vertices[3].normal, 0, 0, 0);
  ExpectVector(scene.vertices[5].normal, 0, 0, 0);  // no face reaches it
  for (const VERTEX& v : scene.vertices) {
    EXPECT_TRUE(std::isfinite(v.normal.x) && std::isfinite(v.normal.y) && std::isfinite(v.normal.z));
  }
}

TEST_F(NormalsTest, OppositeFacesCancelToZero) {
  const Scene scene = OneObject({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 2, 1, 0}, {0, 1, 2, 0}});
  for (const VERTEX& v : scene.vertices) ExpectVector(v.normal, 0, 0, 0);
}

TEST_F(NormalsTest, OnlyTheObjectsOwnRangeIsTouched) {
  TdsScene file;
  file.objects.push_back(MakeCube("a"));
  file.objects.push_back(MakeCube("b", {5, 0, 0}));
  Scene scene = Load(file);
  for (uint32_t i = 8; i < 16; ++i) scene.vertices[i].normal = {7, 7, 7};
  ComputeNormals(scene, scene.objects[0]);
  for (uint32_t i = 8; i < 16; ++i) ExpectVector(scene.vertices[i].normal, 7, 7, 7);
}

}  // namespace
