#include <gtest/gtest.h>

#include <vector>

#include "bitmap/blit.h"
#include "bitmap/frame_size.h"

namespace {

constexpr uint32_t kUntouched = 0x00123456u;

// A picture whose every pixel names its own position: (row << 12) | column, +1 so
// that no pixel is 0 (transparent).
Bitmap Numbered(int width, int height) {
  Bitmap b(width, height);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) b.pixels[size_t(r) * width + c] = (uint32_t(r) << 12 | uint32_t(c)) + 1;
  return b;
}

struct Frame {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kFrameWidth * kFrameHeight, kUntouched);
  uint32_t At(int row, int column) const { return pixels[row * kFrameWidth + column]; }
};

// Expected copy result, pixel by pixel, from the clipping rules written out plainly.
void ExpectCopied(const Frame& frame, const Bitmap& b, int x, int y) {
  for (int row = 0; row < kFrameHeight; ++row) {
    for (int column = 0; column < kFrameWidth; ++column) {
      const int64_t sr = int64_t(row) - y, sc = int64_t(column) - x;  // far-off positions must not overflow
      const bool covered = sr >= 0 && sr < b.height && sc >= 0 && sc < b.width;
      const uint32_t expected = covered ? b.pixels[size_t(sr) * size_t(b.width) + size_t(sc)] : kUntouched;
      ASSERT_EQ(frame.At(row, column), expected) << "at row " << row << " column " << column;
    }
  }
}

TEST(Blit, ClipsAtEveryEdge) {
  struct Case {
    int width, height, x, y;
  };
  const Case cases[] = {
      {10, 10, 315, 235},   // only the top-left 5x5 lands in the corner
      {10, 10, -3, 0},      // source columns 3 to 9 land in 0 to 6
      {10, 10, 320, 0},     // on the edge: passes the test, covers nothing
      {10, 10, 0, 240},
      {10, 10, 321, 0},
      {10, 10, -10, 0},
      {10, 10, 0, -11},
      {400, 300, -10, -20},  // wider and taller than the frame
      {1, 1, 319, 239},
      {5, 7, -2147483647, 5},
      {5, 7, 3, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.x << "," << c.y);
    Frame frame;
    Bitmap b = Numbered(c.width, c.height);
    BlitCopy(b, c.x, c.y, frame.pixels.data());
    ExpectCopied(frame, b, c.x, c.y);
  }
}

TEST(Blit, TransparentSkipsOnlyBlack) {
  Bitmap b(3, 1);
  b.pixels = {0x00000000u, 0x00000001u, 0x00FFFFFFu};
  Frame frame;
  BlitTransparent(b, 0, 0, frame.pixels.data());
  EXPECT_EQ(frame.At(0, 0), kUntouched);
  EXPECT_EQ(frame.At(0, 1), 0x00000001u);
  EXPECT_EQ(frame.At(0, 2), 0x00FFFFFFu);
}

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

uint32_t BlitOne(void (*blit)(const Bitmap&, int, int, uint32_t*), uint32_t frameValue, uint32_t source) {
  Bitmap b(1, 1);
  b.pixels[0] = source;
  uint32_t frame[kFrameWidth * kFrameHeight];
  frame[0] = frameValue;
  blit(b, 0, 0, frame);
  return frame[0];
}

TEST(Blit, AddSaturatesAndSubtractFloorsEachChannelAlone) {
  EXPECT_EQ(BlitOne(BlitAdd, Rgb(240, 16, 16), Rgb(32, 32, 32)), Rgb(255, 48, 48));
  EXPECT_EQ(BlitOne(BlitSubtract, Rgb(16, 16, 16), Rgb(32, 80, 0)), Rgb(0, 0, 16));
  // Every pair of channel values, in each channel, with the neighbours set so that a
  // carry or borrow leaking across would show.
  for (uint32_t a = 0; a < 256; ++a) {
    for (uint32_t s = 0; s < 256; ++s) {
      const uint32_t sum = std::min(255u, a + s), difference = a > s ? a - s : 0;
      for (int shift : {0, 8, 16}) {
        const uint32_t neighbours = 0x00808080u & ~(0xFFu << shift);
        const uint32_t d = neighbours | a << shift, src = s << shift;
        ASSERT_EQ(BlitOne(BlitAdd, d, src), neighbours | sum << shift) << a << "+" << s;
        ASSERT_EQ(BlitOne(BlitSubtract, d, src), neighbours | difference << shift) << a << "-" << s;
      }
    }
  }
}

TEST(Blit, AddAndSubtractKeepTheFrameTopByte) {
  EXPECT_EQ(BlitOne(BlitAdd, 0xAB102030u, Rgb(1, 2, 3)), 0xAB112233u);
  EXPECT_EQ(BlitOne(BlitSubtract, 0xAB102030u, Rgb(1, 2, 3)), 0xAB0F1E2Du);
}

}  // namespace
