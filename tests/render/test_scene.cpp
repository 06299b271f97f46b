/*
 * Builds small scenes in memory for the renderer's tests. CameraScene gives a scene with a fixed
 * camera and a focal length of 400. AddObject, AddMesh and AddSphere append one object each and
 * return its index. NewObject starts an object with empty vertex and face ranges at the current
 * array sizes, the caller pushes vertices and faces, and CloseObject then sets the ranges' ends
 * and the scene-wide counts. Objects must therefore be built one at a time, or their ranges would
 * mix. IndexMap and PatternMap return 256x256 texel maps.
 */
#include "test_scene.h"

#include <cmath>
#include <numbers>

// The camera is set both directly and as a single frame-0 key in each track, so the tracks and the
// plain fields agree.
Scene CameraScene(VECTOR eye, VECTOR target) {
  Scene scene;
  scene.focalLength = 400;
  scene.cameraPosition = eye;
  scene.cameraTarget = target;
  scene.cameraPositionTrack.AddKey(0, eye);
  scene.cameraTargetTrack.AddKey(0, target);
  return scene;
}

namespace {

// The reference points into scene.objects, and a later emplace_back may reallocate that vector, so
// callers must finish with it before adding another object.
OBJECT& NewObject(Scene& scene, const MATRIX& rotation, VECTOR position) {
  OBJECT& object = scene.objects.emplace_back();
  // Both ends start at the current size, an empty range until CloseObject moves the ends.
  object.firstVertex = object.endVertex = static_cast<uint32_t>(scene.vertices.size());
  object.firstFace = object.endFace = static_cast<uint32_t>(scene.faces.size());
  object.position = position;
  object.rotation = rotation;
  object.positionTrack.AddKey(0, position);
  object.rotationTrack.AddKey(0, QUAT());
  // The returned index is objectCount - 1, which is the position of this object.
  scene.objectCount = static_cast<uint32_t>(scene.objects.size());
  return object;
}

void CloseObject(Scene& scene, OBJECT& object) {
  object.endVertex = static_cast<uint32_t>(scene.vertices.size());
  object.endFace = static_cast<uint32_t>(scene.faces.size());
  // The counts take this object's ends, which equal the array sizes because objects are only ever
  // appended.
  scene.vertexCount = object.endVertex;
  scene.faceCount = object.endFace;
}

}  // namespace

uint32_t AddObject(Scene& scene, const std::vector<std::array<VECTOR, 3>>& triangles, uint32_t colour,
                   VECTOR normal) {
  OBJECT& object = NewObject(scene, MATRIX(), {});
  object.colour = colour;
  for (const auto& triangle : triangles) {
    // Each triangle gets three new vertices, so faces share none; the second triangle in an empty
    // scene gets vertices 3, 4 and 5 and the face {3, 4, 5, 0}.
    const auto first = static_cast<uint32_t>(scene.vertices.size());
    for (const VECTOR& corner : triangle) scene.vertices.push_back({corner, normal});
    scene.faces.push_back({first, first + 1, first + 2, 0});
  }
  CloseObject(scene, object);
  return scene.objectCount - 1;
}

uint32_t AddMesh(Scene& scene, const std::vector<VECTOR>& vertices, const std::vector<std::array<uint32_t, 3>>& faces,
                 const MATRIX& rotation, VECTOR position) {
  OBJECT& object = NewObject(scene, rotation, position);
  // Face indices in `faces` are local to the mesh, and adding `first` makes them scene-wide: local
  // 2 in a mesh starting at vertex 6 becomes 8.
  const uint32_t first = object.firstVertex;
  // Normals start at zero; ComputeNormals runs after CloseObject, once the object's ranges cover
  // the new data.
  for (const VECTOR& v : vertices) scene.vertices.push_back({v, {}});
  for (const auto& f : faces) scene.faces.push_back({first + f[0], first + f[1], first + f[2], 0});
  CloseObject(scene, object);
  ComputeNormals(scene, object);
  return scene.objectCount - 1;
}

uint32_t AddSphere(Scene& scene, float radius, int rings, int segments, const MATRIX& rotation, VECTOR position) {
  std::vector<VECTOR> vertices;
  std::vector<std::array<uint32_t, 3>> faces;
  const double pi = std::numbers::pi;
  // There are rings + 1 rows of `segments` vertices, from y = radius at polar 0 to y = -radius at
  // pi, and each pole row repeats one point; rings 2 with segments 4 gives 12 vertices.
  for (int r = 0; r <= rings; ++r) {
    const double polar = pi * r / rings;
    for (int s = 0; s < segments; ++s) {
      const double around = 2 * pi * s / segments;
      vertices.push_back({static_cast<float>(radius * std::sin(polar) * std::cos(around)),
                          static_cast<float>(radius * std::cos(polar)),
                          static_cast<float>(radius * std::sin(polar) * std::sin(around))});
    }
  }
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const auto a = static_cast<uint32_t>(r * segments + s);
      // The modulo joins the last column back to column 0, so each ring closes without a duplicate
      // seam vertex.
      const auto b = static_cast<uint32_t>(r * segments + (s + 1) % segments);
      // c and d are the same two columns one row further on.
      const auto c = a + segments;
      const auto d = b + segments;
      // Wound the way loaded files come out of the axis swap: clockwise seen from
      // outside, so front faces pass the back-face test.
      faces.push_back({a, c, b});
      // Each quad gives two triangles, 2 * rings * segments faces in all; in the first and last
      // rows one of each pair has two corners on the same pole point.
      faces.push_back({b, c, d});
    }
  }
  return AddMesh(scene, vertices, faces, rotation, position);
}

std::vector<uint32_t> IndexMap() {
  // 256 * 256 = 65536 texels, one per row-major index.
  std::vector<uint32_t> map(256 * 256);
  for (uint32_t i = 0; i < map.size(); ++i) map[i] = i;
  return map;
}

std::vector<uint32_t> PatternMap() {
  std::vector<uint32_t> map(256 * 256);
  for (uint32_t row = 0; row < 256; ++row)
    for (uint32_t column = 0; column < 256; ++column) {
      // Shifting by 5 picks 32-texel cells, and the XOR of their low bits alternates between
      // neighbouring cells; row 40, column 10 gives 1 ^ 0, so the checker is 0x303030.
      const uint32_t checker = ((row >> 5) ^ (column >> 5)) & 1 ? 0x303030 : 0;
      // Row 40, column 10: (0x280000 | 0x0A00 | 0x80) ^ 0x303030 = 0x183AB0.
      map[row * 256 + column] = ((row << 16) | (column << 8) | 0x80) ^ checker;
    }
  return map;
}
