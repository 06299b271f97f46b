/*
 * Checks colour conversion for each DisplayDepth in several ways. ShownPixel is compared against
 * fixed values, and the 16-bit and palette helpers are checked for exact packing and round trips.
 * The kEmulated256 ordered dither must keep each level's average. ConvertFrame must match
 * ShownPixel at every position and leave its source surface untouched. ShownPixel serves as the
 * reference the frame and dither tests compare against.
 */
#include "platform/display_convert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// x and y give the surface position; among these cases only kEmulated256 expects results that
// depend on them.
struct PixelCase {
  DisplayDepth depth;
  uint32_t pixel;
  int x;
  int y;
  uint32_t shown;
};

TEST(DisplayConvert, ShowsEachDepthExactly) {
  const PixelCase cases[] = {
      // The top byte carries no colour at any depth.
      {DisplayDepth::kTrueColor, 0xAB123456, 0, 0, 0x00123456},
      {DisplayDepth::kRgb565, 0x00FF8040, 0, 0, 0x00FF8242},
      {DisplayDepth::kRgb565, 0x00070307, 0, 0, 0x00000000},
      {DisplayDepth::kRgb565, 0x00080408, 0, 0, 0x00080408},
      {DisplayDepth::kRgb565, 0xFFFFFFFF, 0, 0, 0x00FFFFFF},
      {DisplayDepth::kRgb555, 0x00FF8040, 0, 0, 0x00FF8442},
      {DisplayDepth::kRgb555, 0x00070707, 0, 0, 0x00000000},
      {DisplayDepth::kGrey8, 0x00FF0000, 0, 0, 0x004C4C4C},
      {DisplayDepth::kGrey8, 0x0000FF00, 0, 0, 0x00959595},
      {DisplayDepth::kGrey8, 0x000000FF, 0, 0, 0x001C1C1C},
      {DisplayDepth::kGrey8, 0x00808080, 0, 0, 0x00808080},
      {DisplayDepth::kGrey8, 0xFFFFFFFF, 0, 0, 0x00FFFFFF},
      {DisplayDepth::kEmulated256, 0x00000000, 3, 1, 0x00000000},
      {DisplayDepth::kEmulated256, 0x00FFFFFF, 0, 3, 0x00FFFFFF},
      // Mid grey sits between two levels: the cell's threshold picks one.
      {DisplayDepth::kEmulated256, 0x00808080, 0, 0, 0x006D6D55},
      {DisplayDepth::kEmulated256, 0x00808080, 0, 3, 0x009191AA},
      // The pattern repeats every four pixels.
      {DisplayDepth::kEmulated256, 0x00808080, 4, 7, 0x009191AA},
  };
  for (const PixelCase& c : cases) {
    EXPECT_EQ(ShownPixel(c.pixel, c.x, c.y, c.depth), c.shown)
        << "depth " << static_cast<int>(c.depth) << " pixel " << std::hex << c.pixel;
  }
}

TEST(DisplayConvert, PacksIntoTheDepthsOwnFormat) {
  // Worked: 11111 100000 01000 packs to 0xFC08, and in 5:5:5 form 11111 10000 01000 packs to
  // 0x7E08.
  EXPECT_EQ(PackRgb565(0x00FF8040), 0xFC08);
  EXPECT_EQ(PackRgb555(0x00FF8040), 0x7E08);
  EXPECT_EQ(DitherIndex(0x00FFFFFF, 1, 2), 0xFF);
  EXPECT_EQ(PaletteColour(0xFF), 0x00FFFFFFu);
  // Three bits red, three green, two blue: 011, 011, 01 give the lower mid-grey level also seen
  // above.
  EXPECT_EQ(PaletteColour(0b011'011'01), 0x006D6D55u);
  // Every 16-bit code survives the trip to 8:8:8 and back.
  for (uint32_t code = 0; code <= 0xFFFF; ++code) {
    ASSERT_EQ(PackRgb565(UnpackRgb565(static_cast<uint16_t>(code))), code);
    // Only the low 15 bits form a 5:5:5 code, so the top bit is masked off on both sides.
    ASSERT_EQ(PackRgb555(UnpackRgb555(static_cast<uint16_t>(code & 0x7FFF))), code & 0x7FFF);
  }
}

// An ordered dither keeps each area's brightness: over one 4x4 cell the shown
// channel averages to the surface's within a sixteenth of a level step.
TEST(DisplayConvert, DitherKeepsTheAverageOfEveryLevel) {
  for (int shift : {16, 8, 0}) {
    // Shifts 16, 8 and 0 pick red, green and blue. The step is the gap between neighbouring
    // palette levels for that channel, and the tolerance allows a sixteenth of it plus one for
    // rounding.
    double step = shift == 0 ? 85.0 : 255.0 / 7.0;
    for (uint32_t v = 0; v < 256; ++v) {
      double sum = 0;
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
          sum += (ShownPixel(v << shift, x, y, DisplayDepth::kEmulated256) >> shift) & 0xFF;
        }
      }
      EXPECT_NEAR(sum / 16.0, v, step / 16.0 + 1.0) << "channel shift " << shift << " value " << v;
    }
  }
}

TEST(DisplayConvert, FrameMatchesPixelsAndKeepsTheSurface) {
  std::vector<uint32_t> surface(kSurfacePixels);
  // A fixed seed gives the same surface on every run with a given C library.
  std::srand(7);
  for (uint32_t& p : surface) {
    // Only colour bits are filled; the top byte stays zero.
    p = static_cast<uint32_t>(std::rand()) & 0x00FFFFFF;
  }
  const std::vector<uint32_t> before = surface;
  std::vector<uint32_t> shown(kSurfacePixels);
  for (DisplayDepth depth : {DisplayDepth::kTrueColor, DisplayDepth::kRgb565, DisplayDepth::kRgb555,
                             DisplayDepth::kEmulated256, DisplayDepth::kGrey8}) {
    ConvertFrame(surface.data(), shown.data(), depth);
    for (int y = 0; y < kSurfaceHeight; ++y) {
      for (int x = 0; x < kSurfaceWidth; ++x) {
        int i = y * kSurfaceWidth + x;
        ASSERT_EQ(shown[i], ShownPixel(surface[i], x, y, depth)) << "depth " << static_cast<int>(depth) << " at " << x
                                                                 << "," << y;
      }
    }
  }
  // Converting at every depth must leave the source surface unchanged.
  EXPECT_EQ(surface, before);
}

}  // namespace
