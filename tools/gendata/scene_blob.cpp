// Scene 2: one smooth sphere about the origin; the show swells every vertex along its
// own direction, by up to about three quarters of the radius. The swelling takes the
// vertex's angle about the y axis, which jumps by a full turn on the far side (-x, in
// the plane z = 0) and tears a ridge there: the sphere stays unturned and the camera
// stays on the +x side, so the ridge is always behind it.
#include "tools/gendata/scene_flight.h"

namespace scenegen {

SceneDescription MakeBlobScene() {
  constexpr uint32_t kFlight = 900;  // the part's 15 s
  SceneDescription scene;
  SceneObject blob = Placed("blob", MakeGeodesicSphere(40.f, 4));
  scene.objects.push_back(std::move(blob));

  scene.camera.eye = SampleFlight([](double s) { return OrbitPoint(250, 70 - 100 * s, -0.05 + 0.14 * s); }, kFlight);
  scene.camera.target = SampleFlight([](double) { return VECTOR{0, 0, 0}; }, kFlight);
  scene.lastFrame = kFlight;
  return scene;
}

}  // namespace scenegen
