#include <gtest/gtest.h>

#include "effects/parts.h"
#include "part_fixture.h"
#include "show/assets.h"
#include "show/show_clock.h"

namespace {

std::unique_ptr<Bitmap> Uniform(int width, int height, uint32_t pixel) {
  auto picture = std::make_unique<Bitmap>(width, height);
  std::fill(picture->pixels.begin(), picture->pixels.end(), pixel);
  return picture;
}

using WarpPartsTest = PartTest;

// A uniform grey shows the order of the layers: copied, added to saturation, then
// subtracted (any other order ends elsewhere); the band is cleared around, and the
// overlay is keyed over the result.
TEST_F(WarpPartsTest, NumberWarpLayersCopyAddSubtractThenOverlay) {
  numbers = Uniform(256, 256, 0x00909090u);
  numbers2 = Uniform(20, 20, 0x00123456u);
  numbers2->pixels[0] = 0;  // keyed out: the band shows through
  std::fill(frame_.begin(), frame_.end(), 0x00FFFFFFu);
  ShowClock = 2.5;
  NumberWarpPart();
  EXPECT_EQ(At(19, 5), 0u);
  EXPECT_EQ(At(220, 5), 0u);
  EXPECT_EQ(At(20, 0), 0x006F6F6Fu);
  EXPECT_EQ(At(219, 319), 0x006F6F6Fu);
  EXPECT_EQ(At(60, 114), 0x006F6F6Fu);
  EXPECT_EQ(At(61, 115), 0x00123456u);
  EXPECT_EQ(At(79, 133), 0x00123456u);
  EXPECT_EQ(At(80, 134), 0x006F6F6Fu);
}

// The band covers rows 20 to 139 under the scene; the text columns are subtracted
// from everything, starting at row 0 in the part's first frame.
TEST_F(WarpPartsTest, WarpSceneBandUnderRisingColumns) {
  texture1 = Uniform(256, 256, 0x00808080u);
  scroll5 = Uniform(10, 300, 0x00101010u);
  envmap = Uniform(256, 256, 0);
  scene3 = std::make_unique<Scene>(EmptyScene());
  std::fill(frame_.begin(), frame_.end(), 0x00FFFFFFu);
  ShowClock = 4;
  WarpScenePart();
  EXPECT_EQ(At(0, 0), 0u);
  EXPECT_EQ(At(20, 0), 0x00707070u);
  EXPECT_EQ(At(20, 100), 0x00707070u);
  EXPECT_EQ(At(139, 209), 0x00707070u);
  EXPECT_EQ(At(139, 210), 0x00808080u);
  EXPECT_EQ(At(140, 0), 0u);
  EXPECT_EQ(scene3->cameraPositionTrack.loopMode & 2, 2);
}

}  // namespace
