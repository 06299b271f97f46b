// part_fixture.h - the show's state around one part routine, in the show's rounding
// mode: one frame named by both frame references, a fresh timer pool, the grid and
// a renderer. Pictures and scenes are the tests' own.
//
//   TEST_F(PartTest, ...) {
//     scroll1 = std::make_unique<Bitmap>(Ruler(2000, 10, 1));
//     RunAt(IntroScrollPart, 80.0, 400.0);     // a first frame, then one at e = 400
//     EXPECT_EQ(FindRuler(0), (RulerSpot{1, -80}));
//   }
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "bitmap/bitmap.h"
#include "scenefile/scene.h"
#include "show/frame.h"

class PartTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  uint32_t& At(int row, int column) { return frame_[row * kFrameWidth + column]; }

  // Calls `part` once at ShowClock 0 (its timer starts there), then once more at the
  // first clock where a timer of `scale` units per second reads at least e.
  void RunAt(void (*part)(), double scale, double e);

  std::vector<uint32_t> frame_ = std::vector<uint32_t>(kFramePixels, 0);
};

// The smallest clock value c with c * scale >= e in the current rounding mode.
double ClockFor(double e, double scale);

// A picture whose every pixel names it: (id << 16) | (column + 1).
Bitmap Ruler(int width, int height, uint32_t id);
struct RulerSpot {
  uint32_t id;
  int x;  // frame column of the picture's left edge
  bool operator==(const RulerSpot&) const = default;
};
// The ruler whose pixel is leftmost in a frame row, and where its left edge lies.
std::optional<RulerSpot> FindRuler(const std::vector<uint32_t>& frame, int row);

// A still camera at the origin looking along +z (one key per track) and no objects.
Scene EmptyScene();
// Adds one object holding `positions` as vertices and no faces.
void AddPoints(Scene& scene, const std::vector<VECTOR>& positions);
