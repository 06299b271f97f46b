/*
 * Checks the finale part's four time ranges and the tints it writes. Each schedule case resets the
 * timers and runs the part through RunAt at scale 20. It then looks for the title on row 55, the
 * emblem on row 80 and any pixel of the first object's tint, which marks the triangle as drawn.
 * From e = 10000 the whole frame must be black.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "effects/parts.h"
#include "part_fixture.h"
#include "part_probes.h"
#include "show/assets.h"
#include "show/show_clock.h"
#include "show/timer.h"

namespace {

constexpr double kFinaleScale = 20.0;
constexpr uint32_t kTitle = 1, kEmblem = 2;
constexpr uint32_t kFirstTint = 0x3C140F;

// The title and the emblem are one-row rulers; the scene is a wireframe triangle
// around the centre, drawn in its object's tint.
class FinaleTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    ammount = std::make_unique<Bitmap>(Ruler(320, 1, kTitle));
    quelb = std::make_unique<Bitmap>(Ruler(200, 1, kEmblem));
    envmap2 = std::make_unique<Bitmap>(256, 256);
    scene6 = std::make_unique<Scene>(TriangleScene());
  }
  // Any frame pixel of exactly kFirstTint counts as the wireframe, so a count above zero means the
  // scene was drawn.
  bool SceneDrawn() { return std::count(frame_.begin(), frame_.end(), kFirstTint) > 0; }
};

TEST_F(FinaleTest, FourTimeRanges) {
  const std::optional<RulerSpot> none;
  // The emblem rises one pixel per unit of e from -80, truncated (199.9 gives 119), and holds at
  // 120 until it disappears at 10000.
  struct Case {
    double e;
    std::optional<RulerSpot> title, emblem;
    bool scene;
  } cases[] = {
      {0, RulerSpot{kTitle, 0}, RulerSpot{kEmblem, -80}, true},
      {199.9, RulerSpot{kTitle, 0}, RulerSpot{kEmblem, 119}, true},
      {200, none, RulerSpot{kEmblem, 120}, true},
      {399.9, none, RulerSpot{kEmblem, 120}, true},
      {400, none, RulerSpot{kEmblem, 120}, false},
      {9999.9, none, RulerSpot{kEmblem, 120}, false},
      {10000, none, none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "e = " << c.e);
    ResetPartTimers();
    ResetTimerPool();
    RunAt(FinalePart, kFinaleScale, c.e);
    EXPECT_EQ(FindRuler(frame_, 55), c.title);
    EXPECT_EQ(FindRuler(frame_, 80), c.emblem);
    EXPECT_EQ(SceneDrawn(), c.scene);
    if (c.e >= 10000) {
      EXPECT_TRUE(std::all_of(frame_.begin(), frame_.end(), [](uint32_t p) { return p == 0; }));
    }
  }
}

// Green rises by one per object, unclamped, on every frame, drawn or not.
TEST_F(FinaleTest, ObjectTints) {
  // With 299 added objects, object 236 gets green 0x14 + 236 = 0x100, which carries into red.
  // Running at e = 10000, where the frame is black, shows the tints are written even when nothing
  // is drawn.
  for (int k = 0; k < 299; ++k) AddPoints(*scene6, {{0, 0, 50}});
  RunAt(FinalePart, kFinaleScale, 10000);
  EXPECT_EQ(scene6->objects[0].colour, 0x003C140Fu);
  EXPECT_EQ(scene6->objects[3].colour, 0x003C170Fu);
  EXPECT_EQ(scene6->objects[235].colour, 0x003CFF0Fu);
  EXPECT_EQ(scene6->objects[236].colour, 0x003D000Fu);  // carries into red
  EXPECT_EQ(scene6->cameraPositionTrack.loopMode & 2, 2);
}

}  // namespace
