/*
 * Sets up the show's global state around one part routine and supplies helpers that build probe
 * pictures and bare scenes. SetUp points both frame references at the fixture's own frame, sets
 * the show's rounding mode, zeroes the clock, resets the part timers, timer pool and grid, and
 * makes a fresh renderer. TearDown releases every global picture and scene, drops the renderer and
 * restores round-to-nearest. RunAt uses ClockFor to land a part's timer on an exact reading.
 */
#include "part_fixture.h"

#include <cfenv>
#include <cmath>

#include "base/rounding_mode.h"
#include "effects/grid_warp.h"
#include "effects/parts.h"
#include "render/render.h"
#include "show/assets.h"
#include "show/show_clock.h"
#include "show/timer.h"

void PartTest::SetUp() {
  // Both references name frame_, so whatever a part writes through either one is what At reads
  // back.
  currentFrame = otherFrame = frame_.data();
  UseShowRounding();
  ShowClock = 0;
  ResetPartTimers();
  ResetTimerPool();
  AllocateGridBuffer();
  renderer = std::make_unique<Renderer>();
}

void PartTest::TearDown() {
  for (auto* scene : {&scene1, &scene2, &scene2b, &scene3, &scene4, &scene5, &scene6, &scene7, &scene7b, &scene8,
                      &scene8b, &scene9}) {
    scene->reset();
  }
  for (auto* picture : {&zigzag, &collapse, &ammount, &pilz1, &tiv, &freak, &bridge, &house, &quelb, &numbers,
                        &numbers2, &credvk1, &credvk2, &credjol1, &credjol2, &credubo1, &credubo2, &envmap,
                        &envmap2, &envmap3, &scroll1, &scroll2, &scroll3, &scroll4, &scroll5, &part1, &part2,
                        &texture1}) {
    picture->reset();
  }
  renderer.reset();
  // Restores the default mode that UseShowRounding changed, so the next test does not inherit
  // rounding down.
  std::fesetround(FE_TONEAREST);
  // Afterwards the references point at nothing rather than at the destroyed frame_.
  currentFrame = otherFrame = nullptr;
}

void PartTest::RunAt(void (*part)(), double scale, double e) {
  ShowClock = 0;
  // The first call at clock 0 is where the part's timer starts; the second call is measured from
  // it.
  part();
  ShowClock = ClockFor(e, scale);
  part();
}

double ClockFor(double e, double scale) {
  // e / scale can round to either side of the answer, so the two loops correct it one float step
  // at a time. The first steps up until the product reaches e. The second steps down while the
  // next lower clock still reaches e, which leaves the smallest such clock. Example: e = 400 and
  // scale = 80 give exactly 5, and neither loop moves. The products use the current rounding mode.
  double clock = e / scale;
  while (clock * scale < e) clock = std::nextafter(clock, INFINITY);
  while (std::nextafter(clock, -INFINITY) * scale >= e) clock = std::nextafter(clock, -INFINITY);
  return clock;
}

Bitmap Ruler(int width, int height, uint32_t id) {
  Bitmap ruler(width, height);
  for (int y = 0; y < height; ++y) {
    // With id 1, column 0 holds 0x00010001. The + 1 keeps every pixel nonzero, so none looks like
    // an empty frame pixel.
    for (int x = 0; x < width; ++x) ruler.pixels[y * width + x] = id << 16 | uint32_t(x + 1);
  }
  return ruler;
}

std::optional<RulerSpot> FindRuler(const std::vector<uint32_t>& frame, int row) {
  for (int column = 0; column < kFrameWidth; ++column) {
    const uint32_t p = frame[row * kFrameWidth + column];
    // The left edge is the frame column minus the picture column. Example: pixel 0x00010051 at
    // column 0 holds picture column 80, so the edge is at 0 - 81 + 1 = -80.
    if (p != 0) return RulerSpot{p >> 16, column - int(p & 0xFFFF) + 1};
  }
  return std::nullopt;
}

Scene EmptyScene() {
  Scene scene;
  scene.focalLength = 400;
  scene.cameraTarget = {0, 0, 1};
  // One key per track at time 0 keeps the camera still at every clock.
  scene.cameraPositionTrack.AddKey(0, scene.cameraPosition);
  scene.cameraTargetTrack.AddKey(0, scene.cameraTarget);
  return scene;
}

void AddPoints(Scene& scene, const std::vector<VECTOR>& positions) {
  OBJECT& object = scene.objects.emplace_back();
  object.firstVertex = static_cast<uint32_t>(scene.vertices.size());
  for (const VECTOR& p : positions) scene.vertices.push_back({p, {}});
  object.endVertex = static_cast<uint32_t>(scene.vertices.size());
  // An equal first and end face gives an empty face range. The vertex range is half-open in the
  // same way.
  object.firstFace = object.endFace = static_cast<uint32_t>(scene.faces.size());
  object.positionTrack.AddKey(0, {});
  object.rotationTrack.AddKey(0, QUAT());
  // The object is appended last, so its end vertex is also the scene's total vertex count.
  scene.vertexCount = object.endVertex;
  scene.objectCount = static_cast<uint32_t>(scene.objects.size());
}
