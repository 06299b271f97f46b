/*
 * Checks three part steps against the fixture's frame and renderer. SetCameraPingPong must change
 * the loop mode of the two camera tracks only. DrawScene must hand the scene, the map and the
 * current frame to the renderer. ScrollColumns must move three columns at different speeds.
 */
#include "effects/part_steps.h"

#include <gtest/gtest.h>

#include "part_fixture.h"
#include "show/assets.h"

namespace {

using PartStepsTest = PartTest;

TEST_F(PartStepsTest, PingPongSetsTheReverseBitOnBothCameraTracksOnly) {
  // Each pair is a loop mode before and after. Bit 2 is set and bit 1 is kept: 0 becomes 2 and 1
  // becomes 3, while 2 and 3 stay as they are.
  const uint8_t cases[][2] = {{0, 2}, {1, 3}, {2, 2}, {3, 3}};
  for (const auto& c : cases) {
    Scene scene = EmptyScene();
    scene.cameraPositionTrack.loopMode = c[0];
    scene.cameraTargetTrack.loopMode = c[0];
    AddPoints(scene, {{1, 2, 3}});
    // The object's track starts at 0, so any change to it would show.
    scene.objects[0].positionTrack.loopMode = 0;
    SetCameraPingPong(scene);
    EXPECT_EQ(scene.cameraPositionTrack.loopMode, c[1]);
    EXPECT_EQ(scene.cameraTargetTrack.loopMode, c[1]);
    EXPECT_EQ(scene.objects[0].positionTrack.loopMode, 0);
  }
}

TEST_F(PartStepsTest, DrawSceneHandsSceneAndMapToTheRendererAndDrawsIntoTheFrame) {
  Scene scene = EmptyScene();
  Bitmap map(256, 256);
  // The scene is empty, so only the pointers the renderer was given are checked.
  DrawScene(scene, map, DrawEnvMapped);
  EXPECT_EQ(renderer->scene, &scene);
  EXPECT_EQ(renderer->texture, map.pixels.data());
  EXPECT_EQ(renderer->target, currentFrame);
}

// The columns are subtracted from white; a pixel's missing brightness names the
// scroll5 row (plus one) that landed on it.
TEST_F(PartStepsTest, ScrollColumnsRiseAtThreeSpeedsTruncatedTowardZero) {
  Bitmap column(100, 400);
  for (int y = 0; y < column.height; ++y)
    for (int x = 0; x < column.width; ++x) column.pixels[y * column.width + x] = uint32_t(y + 1);
  scroll5 = std::make_unique<Bitmap>(column);
  struct Case {
    double e;
    int rows[3];  // scroll5 row at frame row 0 of each column
  } cases[] = {{0, {0, 0, 0}}, {8, {2, 1, 0}}, {100, {25, 12, 7}}};
  for (const Case& c : cases) {
    // Each case starts from white so that the subtracted row value can be read back.
    std::fill(frame_.begin(), frame_.end(), 0x00FFFFFFu);
    ScrollColumns(c.e);
    for (int k = 0; k < 3; ++k) {
      // The complement of the pixel recovers the subtracted value. Example: row 25 is stored as
      // 26, so white minus 26 complements back to 26. Columns k are sampled at frame columns 0,
      // 100 and 200.
      const uint32_t shown = ~At(0, 100 * k) & 0xFFFF;
      EXPECT_EQ(int(shown) - 1, c.rows[k]) << "e " << c.e << " column " << k;
    }
  }
}

}  // namespace
