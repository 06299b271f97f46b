#include <gtest/gtest.h>

#include "effects/parts.h"
#include "part_fixture.h"
#include "part_probes.h"
#include "show/assets.h"
#include "show/show_clock.h"

namespace {

constexpr double kScrollScale = 160.0;
constexpr uint32_t kWhite = 0x00FFFFFF;

// A white triangle around the centre (rows 100 to 140, columns 140 to 180) under the
// middle column, which is wide enough to cover it.
class ScrollSceneTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    envmap = std::make_unique<Bitmap>(Plain(256, 256, kWhite));
    scroll5 = std::make_unique<Bitmap>(RowRuler(100, 1000));
    scene1 = std::make_unique<Scene>(TriangleScene());
  }
};

// Cleared, the scene drawn, then the columns cut out of it: the middle one rises at
// 20 pixels a second of the part's own time.
TEST_F(ScrollSceneTest, ColumnsCutIntoTheScene) {
  std::fill(frame_.begin(), frame_.end(), 0x00777777u);
  ShowClock = 7.0;  // the part's first frame: e = 0
  ScrollScenePart();
  ShowClock += 400 / kScrollScale;  // e = 400
  ScrollScenePart();
  EXPECT_EQ(TopFromSubtracted(At(120, 160), 120), -50);
  EXPECT_EQ(At(0, 310), 0u);
  EXPECT_EQ(scene1->cameraPositionTrack.loopMode & 2, 2);
}

}  // namespace
