#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effects/parts.h"
#include "math3d/matrix.h"
#include "part_fixture.h"
#include "show/assets.h"
#include "show/show_clock.h"

namespace {

constexpr uint32_t kHouse = 1, kFreak = 2;

// The bulge centre at t = 0, rotated as the part does it.
VECTOR CentreAtZero() {
  MATRIX tumble;
  SetRotation(tumble, 2.2134, -3.534, 2.1234);
  return Transform({70, 70, 70}, tumble);
}

class BumpSceneTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    house = std::make_unique<Bitmap>(Ruler(320, 240, kHouse));
    freak = std::make_unique<Bitmap>(Ruler(30, 5, kFreak));
    envmap3 = std::make_unique<Bitmap>(256, 256);
  }

  void UseRestShape(const std::vector<VECTOR>& rest) {
    scene7b = std::make_unique<Scene>(EmptyScene());
    AddPoints(*scene7b, rest);
    scene7 = std::make_unique<Scene>(EmptyScene());
    AddPoints(*scene7, std::vector<VECTOR>(rest.size(), VECTOR(7, 7, 7)));
  }
};

// Inside the bulge (|p - Q| < 100) a vertex moves out along its own direction by
// 100 - |p - Q|; on its surface and outside it stays at rest.
TEST_F(BumpSceneTest, BulgePushesVerticesOutward) {
  const VECTOR q = CentreAtZero();
  ASSERT_NEAR(Length(q), std::sqrt(14700.0), 1e-3);

  // 100 from Q exactly: step 100 along Q's largest axis. That axis is at least 70 long,
  // so Q's coordinate minus (or plus) 100 and the difference back are both exact.
  VECTOR onSurface = q;
  float& axis = std::fabs(q.x) >= 70 ? onSurface.x : std::fabs(q.y) >= 70 ? onSurface.y : onSurface.z;
  axis += axis > 0 ? -100 : 100;

  // |p| = 50 at 99 from Q: in the plane of Q and a perpendicular direction.
  const VECTOR toward = q * (1.0f / Length(q));
  VECTOR across = Cross(toward, {0, 1, 0});
  Normalize(across);
  const double cosine = (2500 + 14700 - 99.0 * 99.0) / (100 * std::sqrt(14700.0));
  const VECTOR inside = (toward * float(cosine) + across * float(std::sqrt(1 - cosine * cosine))) * 50;

  struct Case {
    VECTOR rest, expected;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},                       // 121.2 from Q
      {onSurface, onSurface},
      {inside, inside * 1.02f},
      {q, q * float(1 + 100 / std::sqrt(14700.0))}, // at the centre: out by 100
      {q * -1, q * -1},                             // the far side
  };
  std::vector<VECTOR> rest;
  for (const Case& c : cases) rest.push_back(c.rest);
  UseRestShape(rest);
  ShowClock = 0;
  BumpScenePart();
  for (size_t k = 0; k < rest.size(); ++k) {
    const VECTOR& p = scene7->vertices[k].position;
    EXPECT_NEAR(p.x, cases[k].expected.x, 2e-3) << k;
    EXPECT_NEAR(p.y, cases[k].expected.y, 2e-3) << k;
    EXPECT_NEAR(p.z, cases[k].expected.z, 2e-3) << k;
  }
  EXPECT_EQ(scene7->vertices[1].position.x, onSurface.x);  // exactly at rest, not nearly
  EXPECT_EQ(scene7->vertices[1].position.z, onSurface.z);
  EXPECT_EQ(scene7b->vertices[3].position.x, q.x);  // the rest shape is only read
  EXPECT_EQ(scene7->cameraTargetTrack.loopMode & 2, 2);
}

TEST_F(BumpSceneTest, KeyedPictureOverTheBackground) {
  UseRestShape({{1, 2, 3}});
  BumpScenePart();
  EXPECT_EQ(FindRuler(frame_, 0), (RulerSpot{kHouse, 0}));
  EXPECT_EQ(FindRuler(frame_, 20), (RulerSpot{kFreak, 0}));
}

// A rest copy with more vertices than the drawn one must not write past the latter.
TEST_F(BumpSceneTest, ShorterDrawnCopyIsNotOverrun) {
  UseRestShape({{1, 2, 3}});
  AddPoints(*scene7b, {CentreAtZero(), {2, 2, 2}});
  BumpScenePart();
  EXPECT_EQ(scene7->vertices.size(), 1u);
}

}  // namespace
