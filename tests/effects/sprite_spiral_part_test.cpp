#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/parts.h"
#include "part_fixture.h"
#include "part_probes.h"
#include "show/assets.h"
#include "show/show_clock.h"

namespace {

constexpr uint32_t kGrey = 0x00808080;

class SpriteSpiralTest : public PartTest {};

// At t = 0 the spin is the identity, so where each of the 1,000 points lands follows
// from its own formula: point k, radius s = (k - 500) / 40, lies at
// (sin 0.2k, cos 0.1k, sin 0.2k) * s and projects with 1024 / (100 - z). With a 1x1
// glow of blue 1 on a grey frame (which the echo leaves grey), every pixel counts the
// odd points added there minus the even points subtracted.
TEST_F(SpriteSpiralTest, PointsAtTimeZero) {
  part2 = std::make_unique<Bitmap>(Plain(1, 1, 0x00000001));
  std::fill(frame_.begin(), frame_.end(), kGrey);
  ShowClock = 0;
  SpriteSpiralPart();

  std::vector<uint32_t> expected(kFramePixels, kGrey);
  for (int k = 0; k < 1000; ++k) {
    const double s = (k - 500) * 0.025;
    const float x = static_cast<float>(std::sin(0.2 * k) * s);
    const float y = static_cast<float>(std::cos(0.1 * k) * s);
    const float z = static_cast<float>(std::sin(0.2 * k) * s);
    const double w = 1 / (z - 100.0);
    ASSERT_LT(w, 0);  // |z| <= 12.5: every point is in front of the eye
    const int sx = static_cast<int>(160 + 1024 * x * w);
    const int sy = static_cast<int>(120 + 1024 * y * w);
    if (sx < 0 || sx >= kFrameWidth || sy < 0 || sy >= kFrameHeight) continue;
    expected[sy * kFrameWidth + sx] += k % 2 == 1 ? 1 : -1;
  }
  // k = 500 is at the centre and subtracted; its neighbours add there too.
  EXPECT_NE(expected[120 * kFrameWidth + 160], kGrey);
  for (int row = 0; row < kFrameHeight; ++row) {
    for (int column = 0; column < kFrameWidth; ++column) {
      ASSERT_EQ(At(row, column), expected[row * kFrameWidth + column]) << row << ", " << column;
    }
  }
}

// The echo runs before the points are drawn: the zoom of a frame lit only in its centre
// half leaves the top-left corner at half grey, then the points go on top.
TEST_F(SpriteSpiralTest, DrawsIntoTheEcho) {
  part2 = std::make_unique<Bitmap>(1, 1);  // black: adds and subtracts nothing
  for (int row = 60; row < 180; ++row) std::fill_n(frame_.begin() + row * kFrameWidth + 80, 161, 0x00FFFFFFu);
  ShowClock = 0;
  SpriteSpiralPart();
  EXPECT_EQ(At(0, 0), 0x007F7F7Fu);
}

}  // namespace
