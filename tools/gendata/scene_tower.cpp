// Scene 4: a round brick tower on a square of ground. After three seconds it comes
// apart from the top down: each brick pops outward, tumbles a whole number of quarter
// turns about its long axis and lands flat, every course on its own ring of ground,
// so nothing comes to rest inside anything else.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "tools/gendata/scene_flight.h"
#include "tools/gendata/scene_random.h"

namespace scenegen {
namespace {

constexpr int kCourses = 6;
constexpr int kBricksPerCourse = 6;
constexpr float kTowerRadius = 40;
constexpr VECTOR kBrickHalf = {16.f, 6.f, 6.f};  // long side along the course
constexpr float kRest = 6;                        // half height, whichever side lands down
constexpr double kGravity = 0.03;                 // units per frame per frame
constexpr uint32_t kFirstFall = 180;              // the tower stands for three seconds
constexpr uint32_t kCourseDelay = 40;             // each course lower falls this much later
constexpr uint32_t kFallKeyStep = 3;
constexpr uint32_t kSettled = 1800;               // a last key well after the part ends

struct Fall {
  VECTOR from, to;
  double rise;      // upward speed at the start, units per frame
  uint32_t start;   // key frame the brick leaves the tower
  uint32_t length;  // frames in the air
  float tumble;     // radians about the long axis
};

// Solves from.y + rise t - g t^2 / 2 = kRest for the landing time.
uint32_t FlightFrames(double height, double rise) {
  const double t = (rise + std::sqrt(rise * rise + 2 * kGravity * (height - kRest))) / kGravity;
  return uint32_t(std::ceil(t));
}

VECTOR Along(const Fall& fall, uint32_t frame) {
  const double t = std::min<double>(frame - fall.start, fall.length);
  const double s = t / fall.length;
  const double y = fall.from.y + fall.rise * t - 0.5 * kGravity * t * t;
  return {float(fall.from.x + (fall.to.x - fall.from.x) * s), float(std::max<double>(y, kRest)),
          float(fall.from.z + (fall.to.z - fall.from.z) * s)};
}

}  // namespace

SceneDescription MakeTowerScene() {
  constexpr uint32_t kFlight = 900;  // the part's 15 s
  SceneDescription scene;
  scene.objects.push_back(Placed("ground", MakeHeightField(9, 9, 40.f, [](float, float) { return 0.f; })));

  SceneRandom random(4);
  const Mesh brick = MakeBox(kBrickHalf);
  for (int course = 0; course < kCourses; ++course) {
    const int fromTop = kCourses - 1 - course;
    for (int k = 0; k < kBricksPerCourse; ++k) {
      // Courses alternate by half a brick, as a mason lays them.
      const double around = (k + 0.5 * (course % 2)) / kBricksPerCourse;
      const double angle = 2 * std::numbers::pi * around;
      const VECTOR radial = {float(std::cos(angle)), 0, float(std::sin(angle))};
      const VECTOR along = {-radial.z, 0, radial.x};

      Fall fall;
      fall.from = radial * kTowerRadius + VECTOR{0, kRest + 2 * kRest * course, 0};
      const double landAngle = angle + random.Between(-0.06, 0.06);
      const float landRadius = 62 + 17 * course + random.Between(-2, 2);
      fall.to = {float(std::cos(landAngle)) * landRadius, kRest, float(std::sin(landAngle)) * landRadius};
      fall.rise = random.Between(0.2, 0.7);
      fall.start = kFirstFall + kCourseDelay * fromTop + uint32_t(random.Below(24));
      fall.length = FlightFrames(fall.from.y, fall.rise);
      fall.tumble = float((1 + random.Below(3)) * std::numbers::pi / 2);

      SceneObject object = Placed("brick " + std::to_string(course * kBricksPerCourse + k + 1),
                                  Rotated(brick, {0, 1, 0}, float(-angle - std::numbers::pi / 2)), fall.from);
      // The brick tips outward: about its long axis, top away from the tower.
      object.turnAxis = VECTOR{} - along;
      // Standing twice, a frame before the fall as well, keeps the spline still until then.
      for (uint32_t f : {0u, fall.start - 1}) {
        object.path.push_back({f, fall.from});
        object.turn.push_back({f, 0});
      }
      for (uint32_t f = fall.start; f < fall.start + fall.length; f += kFallKeyStep) {
        object.path.push_back({f, Along(fall, f)});
        object.turn.push_back({f, fall.tumble * float(f - fall.start) / fall.length});
      }
      // Landing twice, a frame apart, gives the spline a still last stretch: it neither
      // sinks into the ground nor creeps after the landing.
      for (uint32_t f : {fall.start + fall.length, fall.start + fall.length + 1}) {
        object.path.push_back({f, fall.to});
        object.turn.push_back({f, fall.tumble});
      }
      object.path.push_back({kSettled, fall.to});
      object.turn.push_back({kSettled, fall.tumble});
      scene.objects.push_back(std::move(object));
    }
  }

  scene.camera.eye = SampleFlight([](double s) { return OrbitPoint(390, 210 - 50 * s, 0.62 + 0.2 * s); }, kFlight);
  scene.camera.target = SampleFlight([](double s) { return VECTOR{0, float(28 - 18 * s), 0}; }, kFlight);
  scene.lastFrame = kFlight;
  return scene;
}

}  // namespace scenegen
