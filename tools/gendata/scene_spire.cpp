// Scene 8: a golden spire 1,600 units tall, beaded along its length, about the origin.
// The show turns each vertex with a lag that grows with the square of its distance
// from the centre, so the spire bends like a reed.
#include <cmath>
#include <numbers>

#include "tools/gendata/scene_flight.h"

namespace scenegen {
namespace {

constexpr float kHalfLength = 800;
constexpr float kBeadPitch = 200;
constexpr float kRingStep = 16;

}  // namespace

SceneDescription MakeSpireScene() {
  constexpr uint32_t kFlight = 600;  // the part's 10 s
  std::vector<ProfilePoint> profile = {{0, -kHalfLength}};
  for (float y = -kHalfLength + kRingStep; y < kHalfLength - 1; y += kRingStep) {
    const float bead = 0.5f + 0.5f * std::cos(2 * float(std::numbers::pi) * y / kBeadPitch);
    const float taper = std::sqrt(1 - std::pow(y / kHalfLength, 4.f));  // round tips
    profile.push_back({(48 + 52 * bead * bead) * taper, y});
  }
  profile.push_back({0, kHalfLength});

  SceneDescription scene;
  scene.objects.push_back(Placed("spire", MakeLathe(profile, 24)));
  scene.camera.eye = SampleFlight([](double s) { return OrbitPoint(2200, 250 - 400 * s, -0.3 + 0.1 * s); }, kFlight);
  scene.camera.target = SampleFlight([](double s) { return VECTOR{0, float(60 - 120 * s), 0}; }, kFlight);
  scene.lastFrame = kFlight;
  return scene;
}

}  // namespace scenegen
