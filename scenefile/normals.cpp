#include <cmath>

#include "math3d/vector.h"
#include "scenefile/scene.h"

namespace {

// Scales n to unit length, or leaves it zero when it has no usable direction (a face
// of zero area, a vertex no face reaches, coordinates so large the length overflows).
// A NaN here would later become an undefined float-to-integer conversion in the
// renderer, so nothing that is not finite gets through.
VECTOR UnitOrZero(const VECTOR& n) {
  const ModeFloat length = Length(n);  // summed in double, so tiny normals do not underflow
  if (!(length > 0.0f) || !std::isfinite(float{length})) {
    return {};
  }
  const ModeFloat inverse = 1.0f / length;
  if (!std::isfinite(float{inverse})) {
    return {};
  }
  return n * inverse;
}

}  // namespace

void ComputeNormals(Scene& scene, const OBJECT& object) {
  VERTEX* vertices = scene.vertices.data();
  for (uint32_t i = object.firstVertex; i < object.endVertex; ++i) {
    vertices[i].normal = {};
  }
  const FACE* faces = scene.faces.data();
  for (uint32_t i = object.firstFace; i < object.endFace; ++i) {
    const FACE& face = faces[i];
    const VECTOR& a = vertices[face.a].position;
    const VECTOR& b = vertices[face.b].position;
    const VECTOR& c = vertices[face.c].position;
    // Every face weighs the same, whatever its area.
    const VECTOR normal = UnitOrZero(Cross(a - b, a - c));
    vertices[face.a].normal += normal;
    vertices[face.b].normal += normal;
    vertices[face.c].normal += normal;
  }
  for (uint32_t i = object.firstVertex; i < object.endVertex; ++i) {
    vertices[i].normal = UnitOrZero(vertices[i].normal);
  }
}
