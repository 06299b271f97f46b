// Scene 3: an orrery. A core inside two gyroscope rings, and nine small bodies on a
// tilted orbit, each turning on its own axis. Drawn shaded in one part and as lines in
// a later one, where every fourth object is tinted a step redder.
#include <cmath>
#include <numbers>

#include "tools/gendata/scene_flight.h"

namespace scenegen {
namespace {

constexpr int kBodies = 9;
constexpr double kOrbitRadius = 100;
constexpr double kOrbitTilt = 0.21;  // radians about x
constexpr uint32_t kOrbitPeriod = 24 * kFramesPerSecond;

Mesh Body(int i) {
  switch (i % 3) {
    case 0: return MakeGeodesicSphere(15.f, 0);  // icosahedron
    case 1: return MakeLathe({{0, -17}, {14, 0}, {0, 17}}, 4);  // octahedron
    default: return MakeBox({10, 10, 10});
  }
}

VECTOR OrbitOf(int i, double turn) {
  const VECTOR flat = OrbitPoint(kOrbitRadius, 0, turn + double(i) / kBodies);
  return RotatedPoint(flat, {1, 0, 0}, float(kOrbitTilt));
}

}  // namespace

SceneDescription MakeOrreryScene() {
  constexpr uint32_t kFlight = 1200;  // shared by a 15 s and a 25 s part
  SceneDescription scene;

  SceneObject core = Placed("core", MakeGeodesicSphere(28.f, 1));
  core.turn = SpinKeys(20 * kFramesPerSecond, 1.0);
  core.turnLoop = kTrackRestart;
  scene.objects.push_back(std::move(core));

  SceneObject inner = Placed("ring inner", MakeTorus(46.f, 3.f, 24, 3));
  inner.turnAxis = {1, 0, 0.3f};
  inner.turn = SpinKeys(12 * kFramesPerSecond, 1.0);
  inner.turnLoop = kTrackRestart;
  scene.objects.push_back(std::move(inner));

  SceneObject outer = Placed("ring outer", Rotated(MakeTorus(58.f, 3.f, 30, 3), {0, 0, 1}, 1.1f));
  outer.turnAxis = {0.2f, 0.4f, 1};
  outer.turn = SpinKeys(16 * kFramesPerSecond, -1.0);
  outer.turnLoop = kTrackRestart;
  scene.objects.push_back(std::move(outer));

  for (int i = 0; i < kBodies; ++i) {
    SceneObject body = Placed("body " + std::to_string(i + 1), Body(i), OrbitOf(i, 0));
    body.path = SampleLoop([i](double s) { return OrbitOf(i, s); }, kOrbitPeriod);
    body.pathLoop = kTrackRestart;
    body.turnAxis = {float(std::cos(i * 2.1)), 1, float(std::sin(i * 2.1))};
    body.turn = SpinKeys((4 + i % 4) * kFramesPerSecond, i % 2 ? 1.0 : -1.0);
    body.turnLoop = kTrackRestart;
    scene.objects.push_back(std::move(body));
  }

  scene.camera.eye = SampleFlight([](double s) { return OrbitPoint(300, 95 - 50 * s, 0.70 + 0.25 * s); }, kFlight);
  scene.camera.target = SampleFlight([](double s) { return VECTOR{0, float(-8 * s), 0}; }, kFlight);
  scene.lastFrame = kFlight;
  return scene;
}

}  // namespace scenegen
