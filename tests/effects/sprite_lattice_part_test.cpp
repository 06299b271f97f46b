#include <gtest/gtest.h>

#include "effects/parts.h"
#include "part_fixture.h"
#include "show/assets.h"
#include "show/show_clock.h"

namespace {

using SpriteLatticeTest = PartTest;

// At t = 0 both turns are the identity for the middle layer, and the planes l = 0 and
// l = 5 have no x, so their ten points each project onto the centre. Along n they
// alternate subtract (even) and add (odd), ending on an add: a one-level sprite
// leaves exactly 1 there, and its neighbours see no sprite at all.
TEST_F(SpriteLatticeTest, MiddleOfTheLatticeLandsOnTheCentreAtTimeZero) {
  part1 = std::make_unique<Bitmap>(1, 1);
  part1->pixels[0] = 1;
  ShowClock = 0;
  SpriteLatticePart();
  EXPECT_EQ(At(120, 160), 1u);
  EXPECT_EQ(At(120, 159), 0u);
  EXPECT_EQ(At(120, 161), 0u);
  EXPECT_EQ(At(119, 160), 0u);
  EXPECT_EQ(At(121, 160), 0u);
}

// The frame is echoed first: a bright pixel left at the centre spreads before the
// sprites are drawn, and the corner reads the average of itself and the zoomed centre.
TEST_F(SpriteLatticeTest, StartsFromTheZoomedEchoOfTheLastFrame) {
  part1 = std::make_unique<Bitmap>(1, 1);
  std::fill(frame_.begin(), frame_.end(), 0x00808080u);
  At(60, 80) = 0x00FFFFFFu;  // the source of the destination's top-left pixel
  ShowClock = 0;
  SpriteLatticePart();
  EXPECT_EQ(At(0, 0), 0x00BFBFBFu);
}

}  // namespace
