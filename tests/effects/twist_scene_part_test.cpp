#include <gtest/gtest.h>

#include <cmath>

#include "effects/parts.h"
#include "math3d/matrix.h"
#include "part_fixture.h"
#include "part_probes.h"
#include "show/assets.h"
#include "show/show_clock.h"
#include "show/timer.h"

namespace {

constexpr double kTwistScale = 160.0;
constexpr uint32_t kWhite = 0x00FFFFFF;

// The background is white on the left half (to show the subtracted column) and black
// on the right (to show the added one); the scenes hold points only.
class TwistSceneTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    bridge = std::make_unique<Bitmap>(320, 240);
    for (int y = 0; y < 240; ++y) std::fill_n(bridge->pixels.begin() + y * 320, 160, kWhite);
    scroll4 = std::make_unique<Bitmap>(RowRuler(50, 2000));
    envmap2 = std::make_unique<Bitmap>(256, 256);
    scene8b = std::make_unique<Scene>(EmptyScene());
    AddPoints(*scene8b, rest_);
    scene8 = std::make_unique<Scene>(EmptyScene());
    AddPoints(*scene8, std::vector<VECTOR>(rest_.size()));
  }

  int FastTop() { return TopFromAdded(At(0, 230), 0); }
  int SlowTop() { return TopFromSubtracted(At(0, 0), 0); }

  const std::vector<VECTOR> rest_ = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1000}, {300, -400, 0}};
};

// The frame that passes 784 still draws with its own count; the next one counts from
// 0 again. At 784 itself the count goes on.
TEST_F(TwistSceneTest, TextLoopsOnceTheCountPasses784) {
  constexpr double kLater = 10.5;  // units of e to the following frame
  struct Case {
    double e;
    int fastTop, slowTop;          // at e
    int nextFastTop, nextSlowTop;  // kLater units on
  } cases[] = {
      {400, -400, -100, -410, -102},
      {784, -784, -196, -794, -198},
      {790, -790, -197, -10, -2},  // -197.5 truncates toward zero
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "e = " << c.e);
    ResetPartTimers();
    ResetTimerPool();
    RunAt(TwistScenePart, kTwistScale, c.e);
    EXPECT_EQ(FastTop(), c.fastTop);
    EXPECT_EQ(SlowTop(), c.slowTop);
    ShowClock += kLater / kTwistScale;
    TwistScenePart();
    EXPECT_EQ(FastTop(), c.nextFastTop);
    EXPECT_EQ(SlowTop(), c.nextSlowTop);
  }
}

// At t = 0 a vertex at the centre has the angles (0, 1, 0): a turn of one radian about
// y. Farther vertices lag by |p|^2 * 5e-7 in every angle; all keep their distance.
TEST_F(TwistSceneTest, VerticesTurnAboutTheCentreWithALag) {
  ShowClock = 0;
  TwistScenePart();
  MATRIX centreTurn;
  SetRotation(centreTurn, 0, 1, 0);
  MATRIX farTurn;  // |p| = 1000: lag 0.5
  SetRotation(farTurn, std::sin(-0.5), std::cos(-0.5), std::sin(-0.5));
  struct Case {
    int k;
    VECTOR expected;
  } cases[] = {
      {0, {0, 0, 0}},
      {1, Transform({1, 0, 0}, centreTurn)},
      {2, Transform({0, 0, 1000}, farTurn)},
  };
  for (const Case& c : cases) {
    const VECTOR& p = scene8->vertices[c.k].position;
    EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.k;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.k;
    EXPECT_NEAR(p.z, c.expected.z, 1e-3) << c.k;
  }
  EXPECT_NEAR(Length(scene8->vertices[3].position), 500, 1e-3);
  EXPECT_EQ(scene8b->vertices[2].position.z, 1000);  // the rest shape is only read
  EXPECT_EQ(scene8->cameraPositionTrack.loopMode & 2, 2);
}

// A rest copy with more vertices than the drawn one must not write past the latter.
TEST_F(TwistSceneTest, ShorterDrawnCopyIsNotOverrun) {
  AddPoints(*scene8b, {{1, 1, 1}, {2, 2, 2}});
  ShowClock = 3.0;
  TwistScenePart();
  EXPECT_EQ(scene8->vertices.size(), rest_.size());
}

}  // namespace
