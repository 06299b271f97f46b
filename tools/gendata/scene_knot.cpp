// Scene 1: a chrome trefoil knot turning slowly under the rising text columns.
#include "tools/gendata/scene_flight.h"

namespace scenegen {

SceneDescription MakeKnotScene() {
  constexpr uint32_t kFlight = 750;  // 12.5 s out and as long back: the part's 25 s
  SceneDescription scene;
  SceneObject knot = Placed("knot", MakeTorusKnot(2, 3, 62.f, 26.f, 15.f, 180, 12));
  knot.turnAxis = {0.25f, 1.f, 0.15f};
  knot.turn = SpinKeys(30 * kFramesPerSecond, 1.0);
  knot.turnLoop = kTrackRestart;
  scene.objects.push_back(std::move(knot));

  scene.camera.eye = SampleFlight([](double s) { return OrbitPoint(330 - 40 * s, 140 - 85 * s, -0.37 + 0.22 * s); },
                                  kFlight);
  scene.camera.target = SampleFlight([](double s) { return VECTOR{0, float(-10 + 20 * s), 0}; }, kFlight);
  scene.lastFrame = kFlight;
  return scene;
}

}  // namespace scenegen
