// Scene 2: one smooth sphere about the origin; the show swells every vertex along its
// own direction, by up to about three quarters of the radius.
#include "tools/gendata/scene_flight.h"

namespace scenegen {

SceneDescription MakeBlobScene() {
  constexpr uint32_t kFlight = 900;  // the part's 15 s
  SceneDescription scene;
  SceneObject blob = Placed("blob", MakeGeodesicSphere(40.f, 4));
  blob.turn = SpinKeys(40 * kFramesPerSecond, 1.0);
  blob.turnLoop = kTrackRestart;
  scene.objects.push_back(std::move(blob));

  scene.camera.eye = SampleFlight([](double s) { return OrbitPoint(250, 60 - 90 * s, -0.30 + 0.12 * s); }, kFlight);
  scene.camera.target = SampleFlight([](double) { return VECTOR{0, 0, 0}; }, kFlight);
  scene.lastFrame = kFlight;
  return scene;
}

}  // namespace scenegen
