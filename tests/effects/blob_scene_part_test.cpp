#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effects/parts.h"
#include "part_fixture.h"
#include "show/assets.h"
#include "show/show_clock.h"

namespace {

class BlobSceneTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    zigzag = std::make_unique<Bitmap>(Ruler(320, 240, 9));
    envmap = std::make_unique<Bitmap>(256, 256);
    const std::vector<VECTOR> rest = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}, {-3, 4, 0}};
    scene2b = std::make_unique<Scene>(EmptyScene());
    AddPoints(*scene2b, rest);
    scene2 = std::make_unique<Scene>(EmptyScene());
    AddPoints(*scene2, std::vector<VECTOR>(rest.size(), VECTOR(7, 7, 7)));
  }
};

// At t = 0, F = 1 + (angle about y + the elevation) / 2 and S = 1 + |p| F / 200.
TEST_F(BlobSceneTest, VerticesMoveAlongTheirDirectionFromTheRestShape) {
  ShowClock = 0;
  BlobScenePart();
  const float pi = std::numbers::pi_v<float>;
  struct Case {
    int k;
    VECTOR expected;
  } cases[] = {
      {0, {0, 0, 0}},                              // the origin stays put
      {1, {150, 0, 0}},                            // no angles: S = 1.5
      {2, {0, 150, 0}},                            // y is up: no angle either
      {3, {0, 0, 100 * (1 + 0.5f * (1 + pi / 2))}}, // both angles pi/2
      {4, {-3 * (1 + 5 * 0.005f * (1 + pi / 2)), 4 * (1 + 5 * 0.005f * (1 + pi / 2)), 0}},  // theta = pi
  };
  for (const Case& c : cases) {
    const VECTOR& p = scene2->vertices[c.k].position;
    EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.k;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.k;
    EXPECT_NEAR(p.z, c.expected.z, 1e-3) << c.k;
  }
  EXPECT_EQ(scene2b->vertices[1].position.x, 100);  // the rest shape is only read
  EXPECT_TRUE(scene2->objects[0].flags & kObjectRecomputeNormals);
  EXPECT_EQ(scene2->cameraTargetTrack.loopMode & 2, 2);
  EXPECT_EQ(FindRuler(frame_, 239), (RulerSpot{9, 0}));  // the background, copied over everything
}

// A rest copy with more vertices than the drawn one must not write past the latter.
TEST_F(BlobSceneTest, ShorterDrawnCopyIsNotOverrun) {
  AddPoints(*scene2b, {{1, 1, 1}, {2, 2, 2}});
  ShowClock = 1.5;
  BlobScenePart();
  EXPECT_EQ(scene2->vertices.size(), 5u);
}

}  // namespace
