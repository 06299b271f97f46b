// Whole frames: a closed 5,000-face mesh covering about a third of the screen through
// DrawEnvMapped, DrawEnvMappedAdditive and DrawWireframe, in time per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "render/render.h"
#include "scenefile/scene.h"

namespace {

// Rows 0 to kRings inclusive give 51 rows of 50 vertices, 2,550 in all; rows 0 and 50 each
// collapse onto a pole.
constexpr int kRings = 50;
constexpr int kSegments = 50;  // 2 * 50 * 50 = 5,000 faces

// A sphere of radius 68 at depth 300: about 90 pixels across at f = 400, a third of
// the frame's area. Wound as loaded files come out, so front faces are kept.
Scene SphereScene() {
  Scene scene;
  scene.focalLength = 400;
  // Each track gets a single key at frame 0 holding the value just set, for the camera and the
  // object alike.
  scene.cameraPositionTrack.AddKey(0, scene.cameraPosition);
  scene.cameraTarget = {0, 0, 1};
  scene.cameraTargetTrack.AddKey(0, scene.cameraTarget);
  OBJECT& object = scene.objects.emplace_back();
  object.position = {0, 0, 300};
  SetRotation(object.rotation, 0.4f, 0.9f, 0.3f);
  object.positionTrack.AddKey(0, object.position);
  object.rotationTrack.AddKey(0, QUAT());
  const double pi = std::numbers::pi;
  const double radius = 68;
  // Vertex r*kSegments+s sits at polar angle pi*r/kRings from +y and at angle 2*pi*s/kSegments
  // around it.
  for (int r = 0; r <= kRings; ++r)
    for (int s = 0; s < kSegments; ++s) {
      const double polar = pi * r / kRings, around = 2 * pi * s / kSegments;
      scene.vertices.push_back({{static_cast<float>(radius * std::sin(polar) * std::cos(around)),
                                 static_cast<float>(radius * std::cos(polar)),
                                 static_cast<float>(radius * std::sin(polar) * std::sin(around))},
                                {}});
    }
  for (uint32_t r = 0; r < kRings; ++r)
    for (uint32_t s = 0; s < kSegments; ++s) {
      // b is the next vertex round the same row, and the modulo closes the seam: r=0, s=49 gives
      // a=49, b=0 and faces {49,99,0} and {0,99,50}; a+kSegments is the vertex one row down.
      const uint32_t a = r * kSegments + s, b = r * kSegments + (s + 1) % kSegments;
      scene.faces.push_back({a, a + kSegments, b, 0});
      scene.faces.push_back({b, a + kSegments, b + kSegments, 0});
    }
  // The object's range and the scene's counts both become 2,550 vertices and 5,000 faces.
  object.endVertex = scene.vertexCount = static_cast<uint32_t>(scene.vertices.size());
  object.endFace = scene.faceCount = static_cast<uint32_t>(scene.faces.size());
  scene.objectCount = 1;
  // Runs only after the end fields are set, since it is handed the object that carries them.
  ComputeNormals(scene, object);
  return scene;
}

// Prepares the scene once outside the timed loop; each iteration then draws over the previous
// frame without clearing it.
void DrawFrames(benchmark::State& state, void (*entry)(Renderer&, uint32_t*)) {
  Renderer renderer;
  Scene scene = SphereScene();
  PrepareScene(scene);
  std::vector<uint32_t> map(256 * 256);
  // Scrambled colours with the top byte zero.
  for (uint32_t i = 0; i < map.size(); ++i) map[i] = (i * 2654435761u) & 0x00FFFFFF;
  std::vector<uint32_t> frame(320 * 240, 0);
  renderer.scene = &scene;
  renderer.texture = map.data();
  for (auto _ : state) {
    entry(renderer, frame.data());
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  // frames_per_second is iterations over elapsed time.
  state.counters["faces"] = static_cast<double>(scene.faces.size());
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                           benchmark::Counter::kIsRate);
}

void BM_DrawEnvMapped(benchmark::State& state) { DrawFrames(state, DrawEnvMapped); }
void BM_DrawEnvMappedAdditive(benchmark::State& state) { DrawFrames(state, DrawEnvMappedAdditive); }
void BM_DrawWireframe(benchmark::State& state) { DrawFrames(state, DrawWireframe); }

}  // namespace

BENCHMARK(BM_DrawEnvMapped)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawEnvMappedAdditive)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawWireframe)->Unit(benchmark::kMicrosecond);
