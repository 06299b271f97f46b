// Scene 7: a glass cushion about the origin, turning slowly while the show pushes a
// bulge of radius 100 round it from 121 units out. Its sides swell outward everywhere:
// a flat side would catch the additive environment map as one even slab of colour.
#include "tools/gendata/scene_flight.h"

namespace scenegen {

SceneDescription MakeCushionScene() {
  constexpr uint32_t kFlight = 600;  // the part's 10 s
  SceneDescription scene;
  SceneObject cushion = Placed("cushion", MakeSuperellipsoid({92, 74, 92}, 2.6f, 20));
  cushion.turnAxis = {1, 1.4f, 0.5f};
  cushion.turn = SpinKeys(20 * kFramesPerSecond, 1.0);
  cushion.turnLoop = kTrackRestart;
  scene.objects.push_back(std::move(cushion));

  scene.camera.eye = SampleFlight([](double s) { return OrbitPoint(560, 120 - 150 * s, -0.18 - 0.1 * s); }, kFlight);
  scene.camera.target = SampleFlight([](double) { return VECTOR{0, 0, 0}; }, kFlight);
  scene.lastFrame = kFlight;
  return scene;
}

}  // namespace scenegen
