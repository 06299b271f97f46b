#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/fatal_capture.h"
#include "effects/parts.h"
#include "part_fixture.h"
#include "part_probes.h"
#include "show/assets.h"
#include "show/show_clock.h"
#include "show/timer.h"

namespace {

constexpr double kGroundScale = 60.0;
constexpr uint32_t kMushroom = 3;

class GroundSceneTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    envmap2 = std::make_unique<Bitmap>(256, 256);
    pilz1 = std::make_unique<Bitmap>(Ruler(20, 1, kMushroom));
    scroll3 = std::make_unique<Bitmap>(RowRuler(10, 1000));
    UseObjects({"rock", "ground", "tree"});
  }

  void UseObjects(const std::vector<std::string>& names) {
    scene5 = std::make_unique<Scene>(EmptyScene());
    for (const std::string& name : names) {
      AddPoints(*scene5, {{0, 0, 50}});
      scene5->objects.back().name = name;
    }
  }
};

// Every object is tinted (green + 2 per object), then the first one named "ground"
// is darkened, whichever place it holds.
TEST_F(GroundSceneTest, ObjectTintsAndTheGround) {
  struct Case {
    std::vector<std::string> names;
    std::vector<uint32_t> colours;
  } cases[] = {
      {{"rock", "ground", "tree"}, {0x502E19, 0x28170C, 0x502E19 + 1024}},
      {{"ground", "rock"}, {0x28170C, 0x502E19 + 512}},
      {{"ground", "ground"}, {0x28170C, 0x502E19 + 512}},  // the first match only
  };
  for (const Case& c : cases) {
    UseObjects(c.names);
    GroundScenePart();
    for (size_t k = 0; k < c.colours.size(); ++k) {
      EXPECT_EQ(scene5->objects[k].colour, c.colours[k]) << c.names[0] << " ... object " << k;
    }
  }
  EXPECT_EQ(scene5->cameraPositionTrack.loopMode & 2, 2);
}

// The text comes down from 600 above the frame at 60 pixels a second; the keyed
// picture lies at (0, 40).
TEST_F(GroundSceneTest, TextComesDownFromAbove) {
  for (double e : {0.0, 60.0, 600.5}) {
    SCOPED_TRACE(testing::Message() << "e = " << e);
    ResetPartTimers();
    ResetTimerPool();
    std::fill(frame_.begin(), frame_.end(), 0x00777777u);
    RunAt(GroundScenePart, kGroundScale, e);
    EXPECT_EQ(TopFromAdded(At(0, 40), 0), int(e) - 600);
    EXPECT_EQ(FindRuler(frame_, 40), (RulerSpot{kMushroom, 0}));
    EXPECT_EQ(At(239, 319), 0u);  // cleared first
  }
}

// A scene file without the ground object ends the show with a line naming the file.
TEST_F(GroundSceneTest, MissingGroundNamesTheSceneFile) {
  UseObjects({"rock", "grounds"});
  FatalCapture capture;
  EXPECT_EQ(capture.MessageOf(GroundScenePart), "[data\\3ds\\scene5.3ds]: no object named ground.");
}

}  // namespace
