// Scene 9: a ring tumbling in front of a slowly closing camera; the show echoes every
// frame outward, so the ring leaves a tunnel of itself.
#include "tools/gendata/scene_flight.h"

namespace scenegen {

SceneDescription MakeRingScene() {
  constexpr uint32_t kFlight = 300;  // the part's 5 s
  SceneDescription scene;
  SceneObject ring = Placed("ring", MakeTorus(52.f, 17.f, 48, 20));
  ring.turnAxis = {1, 0.3f, 0.2f};
  ring.turn = SpinKeys(6 * kFramesPerSecond, 1.0);
  ring.turnLoop = kTrackRestart;
  scene.objects.push_back(std::move(ring));

  scene.camera.eye = SampleFlight([](double s) { return VECTOR{float(30 - 60 * s), float(40 - 30 * s), float(-330 + 60 * s)}; }, kFlight);
  scene.camera.target = SampleFlight([](double) { return VECTOR{0, 0, 0}; }, kFlight);
  scene.lastFrame = kFlight;
  return scene;
}

}  // namespace scenegen
