// Feeds arbitrary bytes to the whole .3ds scene constructor (counting pass, loading
// pass, keyframer tracks, normals), then plays the tracks it read. A refused file ends in its fatal message, which
// unwinds here instead of exiting. The reader state that carries over between files
// is reset first, so every input is read as the first file of a run would be.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/fatal.h"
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

// Plays every track of the scene as the renderer would, in each loop mode. Key frames
// come from the file as they stand (out of order, repeated, far apart), so this is
// where evaluation must stay inside its arrays and never loop for long.
void PlayTracks(Scene& scene) {
  constexpr int kFramesPerMode = 40;
  constexpr size_t kObjectsPlayed = 16;
  const auto play = [](auto& track, auto evaluate) {
    for (uint8_t mode : {track.loopMode, kLoopClamp, kLoopRestart, kLoopReverse, kLoopRunOn}) {
      track.loopMode = mode;
      for (int i = 0; i < kFramesPerMode; ++i) evaluate(track);
    }
  };
  play(scene.cameraPositionTrack, EvaluatePositionTrack);
  play(scene.cameraTargetTrack, EvaluatePositionTrack);
  for (size_t i = 0; i < scene.objects.size() && i < kObjectsPlayed; ++i) {
    play(scene.objects[i].positionTrack, EvaluatePositionTrack);
    play(scene.objects[i].rotationTrack, EvaluateRotationTrack);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FatalHandler installed = SetFatalHandler(&Unwind);
  (void)installed;
  ResetSceneReader();
  try {
    Scene scene("data\\3ds\\fuzz.3ds", std::vector<uint8_t>(data, data + size));
    CheckLoaded(scene);
    PlayTracks(scene);
  } catch (const Refused&) {
  }
  return 0;
}
