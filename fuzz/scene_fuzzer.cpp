// Feeds arbitrary bytes to the whole .3ds scene constructor (counting pass, loading
// pass, keyframer tracks, normals). A refused file ends in its fatal message, which
// unwinds here instead of exiting. The reader state that carries over between files
// is reset first, so every input is read as the first file of a run would be.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/fatal.h"
#include "scenefile/scene.h"

namespace {

struct Refused {};

void Unwind(std::string_view) { throw Refused{}; }

bool Finite(const VECTOR& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// What the renderer relies on in a loaded scene: every range inside its array, every
// face index inside its object, and no value that is not a finite number.
void CheckLoaded(const Scene& scene) {
  if (scene.vertices.size() != scene.vertexCount || scene.faces.size() != scene.faceCount ||
      scene.objects.size() != scene.objectCount) {
    __builtin_trap();
  }
  for (const OBJECT& object : scene.objects) {
    if (object.firstVertex > object.endVertex || object.endVertex > scene.vertexCount ||
        object.firstFace > object.endFace || object.endFace > scene.faceCount || !Finite(object.position)) {
      __builtin_trap();
    }
    for (uint32_t i = object.firstFace; i < object.endFace; ++i) {
      const FACE& face = scene.faces[i];
      for (uint32_t corner : {face.a, face.b, face.c}) {
        if (corner < object.firstVertex || corner >= object.endVertex) __builtin_trap();
      }
    }
  }
  for (const VERTEX& vertex : scene.vertices) {
    if (!Finite(vertex.position) || !Finite(vertex.normal)) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FatalHandler installed = SetFatalHandler(&Unwind);
  (void)installed;
  ResetSceneReader();
  try {
    const Scene scene("data\\3ds\\fuzz.3ds", std::vector<uint8_t>(data, data + size));
    CheckLoaded(scene);
  } catch (const Refused&) {
  }
  return 0;
}
