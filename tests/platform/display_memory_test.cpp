/*
 * Tests MemoryDisplay, a console that keeps its frames in memory. CreateSurface hands out one
 * zeroed surface, and Lock returns that surface's address. Open, or the argc/argv constructor,
 * sets the DisplayDepth. Present converts the surface into a separate buffer, which PresentedFrame
 * returns and a callback set by SetFrameConsumer receives along with the size. Expected pixels
 * come from ShownPixel at each surface position.
 */
#include "platform/offline/display_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/display_convert.h"

namespace {

// Red rises left to right and reaches 255 at column 319, green rises top to bottom and reaches 255
// at row 239, and blue is (x + y) & 0xFF.
void DrawTestPicture(uint32_t* surface) {
  for (int y = 0; y < kSurfaceHeight; ++y) {
    for (int x = 0; x < kSurfaceWidth; ++x) {
      surface[y * kSurfaceWidth + x] = (static_cast<uint32_t>(x * 255 / 319) << 16) |
                                       (static_cast<uint32_t>(y * 255 / 239) << 8) | ((x + y) & 0xFF);
    }
  }
}

TEST(MemoryDisplay, SurfaceIsBlackWithOneAddress) {
  MemoryDisplay console;
  // Before any surface exists, Lock gives null.
  EXPECT_EQ(console.Lock(), nullptr);
  uint32_t* surface = console.CreateSurface();
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(console.Lock(), surface);
  EXPECT_EQ(console.Lock(), surface);
  // A second CreateSurface returns the same surface rather than a new one.
  EXPECT_EQ(console.CreateSurface(), surface);
  for (int i = 0; i < kSurfacePixels; ++i) {
    ASSERT_EQ(surface[i], 0u) << i;
  }
  // Closed: presenting shows nothing and changes nothing.
  EXPECT_FALSE(console.IsOpen());
  console.Present();
  EXPECT_EQ(console.PresentCount(), 0);
  EXPECT_EQ(console.PresentedFrame(), nullptr);
}

TEST(MemoryDisplay, FourRequestsPickTheirDepths) {
  const std::pair<int32_t, DisplayDepth> requests[] = {
      {kRequestTrueColor, DisplayDepth::kTrueColor},
      {kRequestHighColor, DisplayDepth::kRgb565},
      {kFormatFakeMode, DisplayDepth::kEmulated256},
      {kFormatGrey8, DisplayDepth::kGrey8},
  };
  for (auto [request, depth] : requests) {
    MemoryDisplay console;
    EXPECT_TRUE(console.Open(kSurfaceWidth, kSurfaceHeight, request));
    EXPECT_TRUE(console.IsOpen());
    EXPECT_EQ(console.Depth(), depth);
  }
  MemoryDisplay console;
  EXPECT_TRUE(console.Open(kSurfaceWidth, kSurfaceHeight, kRequestHighColor));
  // A failed Open with an unknown code leaves the console closed, even though it was open before.
  EXPECT_FALSE(console.Open(kSurfaceWidth, kSurfaceHeight, 4242));
  EXPECT_FALSE(console.IsOpen());
}

TEST(MemoryDisplay, ArgumentsOpenTheConsole) {
  const char* arguments[] = {"show", "nosound", "640", "480", "GREY8"};
  // The count includes the program name; the nosound switch is skipped as in
  // ParseDisplayArguments.
  MemoryDisplay console(5, arguments);
  EXPECT_TRUE(console.IsOpen());
  EXPECT_EQ(console.Depth(), DisplayDepth::kGrey8);

  const char* unusable[] = {"show", "640", "480", "PURPLE"};
  // An unknown format name leaves the constructed console closed.
  EXPECT_FALSE(MemoryDisplay(4, unusable).IsOpen());
}

// The next frame reads the surface back, so presenting converts elsewhere.
TEST(MemoryDisplay, PresentConvertsIntoItsOwnBufferAndHandsItOn) {
  MemoryDisplay console;
  ASSERT_TRUE(console.Open(kSurfaceWidth, kSurfaceHeight, kFormatFakeMode));
  uint32_t* surface = console.CreateSurface();
  DrawTestPicture(surface);
  // Copies the picture so it can be checked later that Present left the surface alone.
  const std::vector<uint32_t> drawn(surface, surface + kSurfacePixels);

  int calls = 0;
  const uint32_t* handed = nullptr;
  console.SetFrameConsumer([&](const uint32_t* pixels, int width, int height) {
    ++calls;
    handed = pixels;
    EXPECT_EQ(width, kSurfaceWidth);
    EXPECT_EQ(height, kSurfaceHeight);
  });
  console.Present();
  console.Present();

  EXPECT_EQ(calls, 2);
  EXPECT_EQ(console.PresentCount(), 2);
  // The consumer gets the same buffer PresentedFrame returns, not the surface itself.
  ASSERT_EQ(handed, console.PresentedFrame());
  EXPECT_NE(handed, surface);
  EXPECT_EQ(std::memcmp(surface, drawn.data(), drawn.size() * sizeof(uint32_t)), 0);
  for (int y = 0; y < kSurfaceHeight; ++y) {
    for (int x = 0; x < kSurfaceWidth; ++x) {
      int i = y * kSurfaceWidth + x;
      // Each handed pixel matches its own surface position, so the dither pattern follows surface
      // coordinates.
      ASSERT_EQ(handed[i], ShownPixel(drawn[i], x, y, DisplayDepth::kEmulated256)) << x << "," << y;
    }
  }
}

}  // namespace
