#include <gtest/gtest.h>

#include "effects/parts.h"
#include "part_fixture.h"
#include "part_probes.h"
#include "show/assets.h"
#include "show/show_clock.h"
#include "show/timer.h"

namespace {

constexpr double kFeedbackScale = 160.0;
constexpr uint32_t kWhite = 0x00FFFFFF;

class FeedbackSceneTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    scroll5 = std::make_unique<Bitmap>(RowRuler(10, 1000));
    envmap = std::make_unique<Bitmap>(256, 256);
    scene9 = std::make_unique<Scene>(EmptyScene());
  }
};

// The columns rise at 40, 20 and 12 pixels a second from the part's first frame.
// Before the measured frame the frame is made white, which the echo keeps white.
TEST_F(FeedbackSceneTest, ColumnsRiseFromThePartsFirstFrame) {
  struct Case {
    double e;
    int left, middle, right;
  } cases[] = {
      {0, 0, 0, 0},
      {400, -100, -50, -30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "e = " << c.e);
    ResetPartTimers();
    ResetTimerPool();
    ShowClock = 0;
    FeedbackScenePart();
    std::fill(frame_.begin(), frame_.end(), kWhite);
    ShowClock = ClockFor(c.e, kFeedbackScale);
    FeedbackScenePart();
    EXPECT_EQ(TopFromSubtracted(At(0, 0), 0), c.left);
    EXPECT_EQ(TopFromSubtracted(At(0, 100), 0), c.middle);
    EXPECT_EQ(TopFromSubtracted(At(0, 200), 0), c.right);
  }
  EXPECT_EQ(scene9->cameraPositionTrack.loopMode & 2, 2);
}

// No clear: the previous frame, lit only in its centre half, is zoomed into the corner
// at half grey, and the columns are cut out of that afterwards.
TEST_F(FeedbackSceneTest, ColumnsGoOverTheEcho) {
  for (int row = 60; row < 180; ++row) std::fill_n(frame_.begin() + row * kFrameWidth + 80, 161, kWhite);
  ShowClock = 0;
  FeedbackScenePart();
  EXPECT_EQ(At(0, 50), 0x007F7F7Fu);
  EXPECT_EQ(At(0, 0), 0x007F7F7Eu);  // less row 1 of the column
}

}  // namespace
