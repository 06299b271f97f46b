#include <gtest/gtest.h>

#include <numbers>

#include "effects/parts.h"
#include "part_fixture.h"
#include "show/assets.h"
#include "show/show_clock.h"

namespace {

constexpr uint32_t kOverlay = 5;

class CollapseSceneTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    collapse = std::make_unique<Bitmap>(Ruler(320, 10, kOverlay));
    envmap2 = std::make_unique<Bitmap>(256, 256);
    scene4 = std::make_unique<Scene>(EmptyScene());
    AddPoints(*scene4, {{0, 0, 50}});
    AddPoints(*scene4, {{0, 0, 60}});
    scene4->objects[1].colour = 0x123456;
  }
};

// Red 50 + 20 cos t, green 20 + 10 sin t, both truncated toward zero; blue 10.
TEST_F(CollapseSceneTest, FirstObjectPulsesWithTheClock) {
  constexpr double pi = std::numbers::pi;
  struct Case {
    double t;
    uint32_t colour;
  } cases[] = {
      {0, 0x0046140A},           // 70, 20
      {pi, 0x001E140A},          // 30, 20.0000000000000012
      {1.5 * pi, 0x00310A0A},    // 49.99999999999999 (cos is just below 0), 10
  };
  for (const Case& c : cases) {
    ShowClock = c.t;
    CollapseScenePart();
    EXPECT_EQ(scene4->objects[0].colour, c.colour) << "t = " << c.t;
  }
  EXPECT_EQ(scene4->objects[1].colour, 0x123456u);  // only the first object pulses
  EXPECT_EQ(scene4->cameraTargetTrack.loopMode & 2, 2);
}

TEST_F(CollapseSceneTest, ClearsThenAddsThePictureBelowTheTop) {
  std::fill(frame_.begin(), frame_.end(), 0x00777777u);
  CollapseScenePart();
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(FindRuler(frame_, 70), (RulerSpot{kOverlay, 0}));
  EXPECT_EQ(At(80, 0), 0u);
}

// A scene file without objects leaves nothing to tint; the part draws on.
TEST_F(CollapseSceneTest, SceneWithoutObjects) {
  scene4 = std::make_unique<Scene>(EmptyScene());
  CollapseScenePart();
  EXPECT_EQ(FindRuler(frame_, 70), (RulerSpot{kOverlay, 0}));
}

}  // namespace
