// Scene 6: the finale's sculpture, an armillary of nested hoops, each tumbling about
// an axis in its own plane at its own pace, drawn as a wireframe while the camera
// closes in. Every hoop is a ribbon cut into short arcs, one object each: the finale
// tints its objects by their order in the file, one step of green more per object, so
// the inner hoops stay a dim brown and the outer ones, last in the file, shine a
// bright yellow-green against the black.
#include <cmath>
#include <numbers>
#include <string>

#include "tools/gendata/scene_flight.h"

namespace scenegen {
namespace {

constexpr int kHoops = 12;
constexpr int kArcsPerHoop = 15;  // 180 objects: the last tint a warm green, well short of the carry into red
constexpr int kQuadsPerArc = 3;
constexpr float kInnerRadius = 26;
constexpr float kRadiusStep = 8;
constexpr float kRibbonHalfWidth = 3.5f;
constexpr VECTOR kCentre = {0, 130, 0};
constexpr uint32_t kOrbit = 1200;  // the 20 s the part draws the scene

// A piece of a band round the y axis, from angle `from` to `to`: a ladder of quads,
// each split in two, which the wireframe draws as a row of zigzags.
Mesh Arc(float radius, double from, double to) {
  Mesh arc;
  for (int i = 0; i <= kQuadsPerArc; ++i) {
    const double a = from + (to - from) * i / kQuadsPerArc;
    const float x = float(radius * std::cos(a)), z = float(radius * std::sin(a));
    arc.vertices.push_back({x, -kRibbonHalfWidth, z});
    arc.vertices.push_back({x, kRibbonHalfWidth, z});
  }
  for (uint32_t i = 0; i < kQuadsPerArc; ++i) {
    const uint32_t a = 2 * i;
    arc.faces.push_back({a, a + 2, a + 3});
    arc.faces.push_back({a, a + 3, a + 1});
  }
  return arc;
}

}  // namespace

SceneDescription MakeSculptureScene() {
  SceneDescription scene;
  for (int h = 0; h < kHoops; ++h) {
    const float radius = kInnerRadius + kRadiusStep * h;
    // Each hoop starts tilted its own way and tumbles about a line through its own
    // plane, so it turns from face-on to edge-on and back; neighbours turn against
    // each other, the outer ones slower.
    const double heading = 2.4 * h;
    const float tilt = float(0.35 + 0.22 * (h % 4));
    const VECTOR tiltAxis = {float(std::cos(heading)), 0, float(std::sin(heading))};
    const VECTOR inPlane = RotatedPoint({float(-std::sin(heading)), 0, float(std::cos(heading))}, tiltAxis, tilt);
    const uint32_t period = (5 + h) * kFramesPerSecond;
    const std::vector<AngleKey> tumble = SpinKeys(period, h % 2 ? 1.0 : -1.0);
    for (int k = 0; k < kArcsPerHoop; ++k) {
      const double from = 2 * std::numbers::pi * k / kArcsPerHoop;
      const double to = 2 * std::numbers::pi * (k + 1) / kArcsPerHoop;
      SceneObject arc = Placed("arc " + std::to_string(h * kArcsPerHoop + k + 1),
                               Rotated(Arc(radius, from, to), tiltAxis, tilt), kCentre);
      arc.turnAxis = inPlane;
      arc.turn = tumble;
      arc.turnLoop = kTrackRestart;
      scene.objects.push_back(std::move(arc));
    }
  }

  // Half a turn round the sculpture, closing from a wide view to one the outer hoop
  // nearly fills.
  scene.camera.eye = SampleFlight(
      [](double s) { return OrbitPoint(420 - 110 * s, kCentre.y + 60 - 50 * s, 0.7 - 0.5 * s); }, kOrbit);
  scene.camera.target = SampleFlight([](double) { return kCentre; }, kOrbit);
  scene.lastFrame = kOrbit;
  return scene;
}

}  // namespace scenegen
