// Scene 6: a kinetic sculpture for the finale. A plinth, a column of six octagonal
// drums that turn against each other, and a crown inside a tumbling halo; the camera
// circles it once.
#include <cmath>
#include <numbers>
#include <string>

#include "tools/gendata/scene_flight.h"

namespace scenegen {
namespace {

constexpr int kDrums = 6;
constexpr float kPlinthTop = 20;
constexpr float kDrumHeight = 28;
constexpr uint32_t kOrbit = 1200;  // the 20 s the part draws the scene

}  // namespace

SceneDescription MakeSculptureScene() {
  SceneDescription scene;
  scene.objects.push_back(Placed("plinth", MakeBox({52, 10, 52}), {0, 10, 0}));

  for (int i = 0; i < kDrums; ++i) {
    const float r = 27 - 2 * i;
    const float h = kDrumHeight - 2;  // a gap between drums shows the joint
    SceneObject drum = Placed("drum " + std::to_string(i + 1),
                              MakeLathe({{0, -h / 2}, {r, -h / 2}, {r * 0.86f, h / 2}, {0, h / 2}}, 8,
                                        float(i * std::numbers::pi / 16)),
                              {0, kPlinthTop + kDrumHeight * (i + 0.5f), 0});
    drum.turn = SpinKeys((10 + 2 * i) * kFramesPerSecond, i % 2 ? 1.0 : -1.0);
    drum.turnLoop = kTrackRestart;
    scene.objects.push_back(std::move(drum));
  }

  const VECTOR crownAt = {0, kPlinthTop + kDrumHeight * kDrums + 34, 0};
  SceneObject crown = Placed("crown", MakeGeodesicSphere(24.f, 0), crownAt);
  crown.turnAxis = {0.3f, 1, 0.2f};
  crown.turn = SpinKeys(8 * kFramesPerSecond, 1.0);
  crown.turnLoop = kTrackRestart;
  scene.objects.push_back(std::move(crown));

  SceneObject halo = Placed("halo", MakeTorus(44.f, 2.5f, 36, 5), crownAt);
  halo.turnAxis = {1, 0.2f, 0.4f};
  halo.turn = SpinKeys(6 * kFramesPerSecond, -1.0);
  halo.turnLoop = kTrackRestart;
  scene.objects.push_back(std::move(halo));

  scene.camera.eye = SampleFlight(
      [](double s) { return OrbitPoint(470 - 40 * std::sin(std::numbers::pi * s), 150 + 40 * s, 0.75 - s); }, kOrbit);
  scene.camera.target = SampleFlight([](double s) { return VECTOR{0, float(125 + 10 * s), 0}; }, kOrbit);
  scene.lastFrame = kOrbit;
  return scene;
}

}  // namespace scenegen
