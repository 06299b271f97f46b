/*
 * Checks the intro scroll part's timing. Each case resets the timers, greys the frame, runs the
 * part through RunAt at scale 80, and finds the panorama on row 0 and the text on row 70.
 */
#include <gtest/gtest.h>

#include "effects/parts.h"
#include "part_fixture.h"
#include "show/assets.h"
#include "show/show_clock.h"
#include "show/timer.h"

namespace {

constexpr double kIntroScale = 80.0;
constexpr uint32_t kPanorama = 1, kText = 2;

class IntroScrollTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    scroll1 = std::make_unique<Bitmap>(Ruler(2000, 10, kPanorama));
    scroll2 = std::make_unique<Bitmap>(Ruler(2000, 10, kText));
  }
};

TEST_F(IntroScrollTest, PicturesFollowTheTimeTable) {
  // The panorama starts at x = 320 and moves left one pixel per unit of e, truncated, until it
  // stops at -1472 from e = 1802. The text is shown from 400 until just before 1600, moving 1.5
  // pixels per unit.
  struct Case {
    double e;
    std::optional<RulerSpot> panorama, text;
  } cases[] = {
      {0, std::nullopt, std::nullopt},  // at x = 320: nothing on screen
      {399.9, RulerSpot{kPanorama, -79}, std::nullopt},
      {400, RulerSpot{kPanorama, -80}, RulerSpot{kText, 120}},
      {1599.9, RulerSpot{kPanorama, -1279}, RulerSpot{kText, -1679}},
      {1600, RulerSpot{kPanorama, -1280}, std::nullopt},
      {1801.9, RulerSpot{kPanorama, -1481}, std::nullopt},
      {1802, RulerSpot{kPanorama, -1472}, std::nullopt},
      {90000, RulerSpot{kPanorama, -1472}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "e = " << c.e);
    ResetPartTimers();
    ResetTimerPool();
    std::fill(frame_.begin(), frame_.end(), 0x00777777u);
    RunAt(IntroScrollPart, kIntroScale, c.e);
    EXPECT_EQ(FindRuler(frame_, 0), c.panorama);
    EXPECT_EQ(FindRuler(frame_, 70), c.text);
    EXPECT_EQ(At(239, 319), 0u);  // cleared first
  }
}

// The timer starts at the part's first frame, not at the start of the show.
TEST_F(IntroScrollTest, TimeCountsFromThePartsFirstFrame) {
  ShowClock = 30.0;
  IntroScrollPart();
  ShowClock = 35.0;
  IntroScrollPart();
  // Five clock units at scale 80 are e = 400, which matches the table's -80; counting from the
  // show's start would give e = 2800 instead.
  EXPECT_EQ(FindRuler(frame_, 0), (RulerSpot{kPanorama, 320 - 400}));
}

}  // namespace
