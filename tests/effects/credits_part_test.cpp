/*
 * Checks the credits part against its schedule and the object colours it writes. Each schedule
 * case resets the part timers and the timer pool, so it does not start from the state the previous
 * case left. RunAt then runs the part with scale 160 at that e, and rows 20, 80 and 100 are probed
 * for which credit ruler lies there and at what offset. The fixture gives the six pictures
 * distinct ruler ids so the probe can tell them apart.
 */
#include <gtest/gtest.h>

#include "effects/parts.h"
#include "part_fixture.h"
#include "show/assets.h"
#include "show/show_clock.h"
#include "show/timer.h"

namespace {

constexpr double kCreditsScale = 160.0;
// Ids run from 1 to 6 in show order, one per picture, so the id FindRuler returns names the
// picture.
enum : uint32_t { kUbo1 = 1, kUbo2, kJol1, kJol2, kVk1, kVk2 };

// Credit pictures are rulers on a black band (texture1 all black) behind an empty scene.
class CreditsTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    credubo1 = std::make_unique<Bitmap>(Ruler(300, 10, kUbo1));
    credubo2 = std::make_unique<Bitmap>(Ruler(300, 10, kUbo2));
    credjol1 = std::make_unique<Bitmap>(Ruler(300, 10, kJol1));
    credjol2 = std::make_unique<Bitmap>(Ruler(300, 10, kJol2));
    credvk1 = std::make_unique<Bitmap>(Ruler(300, 10, kVk1));
    credvk2 = std::make_unique<Bitmap>(Ruler(300, 10, kVk2));
    texture1 = std::make_unique<Bitmap>(256, 256);
    envmap2 = std::make_unique<Bitmap>(256, 256);
    scene3 = std::make_unique<Scene>(EmptyScene());
  }
};

TEST_F(CreditsTest, PairsFollowTheTimeTable) {
  using S = RulerSpot;
  const std::optional<RulerSpot> none;
  // Each credit pair comes in, holds at 0 and leaves. For example, at e = 260 the first picture
  // sits at 0 while the second enters at -220. The third pair shows its second picture on row 100
  // instead of row 80.
  struct Case {
    double e;
    std::optional<RulerSpot> first, second80, second100;
  } cases[] = {
      {0, S{kUbo1, -270}, none, none},
      {259.9, S{kUbo1, -10}, none, none},
      {260, S{kUbo1, 0}, S{kUbo2, -220}, none},
      {479.9, S{kUbo1, 0}, S{kUbo2, 0}, none},
      {480, S{kUbo1, 0}, S{kUbo2, 10}, none},
      {600, S{kUbo1, 0}, S{kUbo2, 10}, none},
      {700.5, S{kUbo1, -100}, S{kUbo2, 10}, none},
      {859.9, S{kUbo1, -259}, S{kUbo2, 10}, none},
      {900, none, none, none},
      {1000, none, none, none},
      {1000.5, S{kJol1, -289}, none, none},
      {1290, S{kJol1, 0}, S{kJol2, -230}, none},
      {1520, S{kJol1, 0}, S{kJol2, 10}, none},
      {1700, S{kJol1, -70}, S{kJol2, 10}, none},
      {1890, none, none, none},
      {2000, none, none, none},
      {2100, S{kVk1, -190}, none, none},
      {2300, S{kVk1, 0}, none, S{kVk2, -220}},
      {2520, S{kVk1, 0}, none, S{kVk2, 0}},
      {2700, S{kVk1, -70}, none, S{kVk2, 0}},
      {2890, none, none, none},
      {10000, none, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "e = " << c.e);
    ResetPartTimers();
    ResetTimerPool();
    RunAt(CreditsPart, kCreditsScale, c.e);
    EXPECT_EQ(FindRuler(frame_, 20), c.first);
    EXPECT_EQ(FindRuler(frame_, 80), c.second80);
    EXPECT_EQ(FindRuler(frame_, 100), c.second100);
  }
}

// Every fourth object is one step redder, with no clamp: far enough down the list
// the red sum carries into the top byte.
TEST_F(CreditsTest, ObjectColoursAtTimeZero) {
  // A hundred objects take the red increments past 0xFF: object 64 gets 0xF0 + 16 = 0x100, which
  // lands in bit 24 as 0x0100F5E1, and object 99 gets 0xF0 + 24 = 0x108.
  for (int k = 0; k < 100; ++k) AddPoints(*scene3, {{0, 0, 50}});
  ShowClock = 0;
  CreditsPart();
  EXPECT_EQ(scene3->objects[0].colour, 0x00F0F5E1u);
  EXPECT_EQ(scene3->objects[3].colour, 0x00F0F5E1u);
  EXPECT_EQ(scene3->objects[4].colour, 0x00F1F5E1u);
  EXPECT_EQ(scene3->objects[63].colour, 0x00FFF5E1u);
  EXPECT_EQ(scene3->objects[64].colour, 0x0100F5E1u);
  EXPECT_EQ(scene3->objects[99].colour, 0x0108F5E1u);
  EXPECT_EQ(scene3->cameraPositionTrack.loopMode & 2, 2);
}

}  // namespace
