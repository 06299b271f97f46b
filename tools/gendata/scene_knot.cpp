// Scene 1: a fat chrome trefoil knot turning slowly, seen from close by, under the
// rising text columns.
#include "tools/gendata/scene_flight.h"

namespace scenegen {

SceneDescription MakeKnotScene() {
  constexpr uint32_t kFlight = 750;  // 12.5 s out and as long back: the part's 25 s
  SceneDescription scene;
  SceneObject knot = Placed("knot", MakeTorusKnot(2, 3, 62.f, 26.f, 25.f, 180, 12));
  knot.turnAxis = {0.25f, 1.f, 0.15f};
  knot.turn = SpinKeys(30 * kFramesPerSecond, 1.0);
  knot.turnLoop = kTrackRestart;
  scene.objects.push_back(std::move(knot));

  // Close enough that the knot fills the frame behind all three text columns: the
  // columns are subtracted, so their words read only where the chrome is lit.
  scene.camera.eye = SampleFlight([](double s) { return OrbitPoint(205 - 20 * s, 30 - 30 * s, -0.37 + 0.22 * s); },
                                  kFlight);
  scene.camera.target = SampleFlight([](double s) { return VECTOR{0, float(-10 + 20 * s), 0}; }, kFlight);
  scene.lastFrame = kFlight;
  return scene;
}

}  // namespace scenegen
