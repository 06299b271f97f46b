#include <gtest/gtest.h>

#include <cfenv>
#include <random>
#include <vector>

#include "base/rounding_mode.h"
#include "effects/frame_filter.h"
#include "show/frame.h"

namespace {

// One buffer named by both frame references, as in the show, drawn in its rounding mode.
class FrameFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    currentFrame = otherFrame = frame_.data();
    UseShowRounding();
  }
  void TearDown() override {
    std::fesetround(FE_TONEAREST);
    currentFrame = otherFrame = nullptr;
  }
  uint32_t& At(int row, int column) { return frame_[row * kFrameWidth + column]; }
  void FillRandom(uint32_t seed) {
    std::mt19937 random(seed);
    for (uint32_t& p : frame_) p = random() & 0x00FFFFFFu;
  }

  std::vector<uint32_t> frame_ = std::vector<uint32_t>(kFramePixels, 0x00ABCDEFu);
};

// The zoom written out plainly: destination (i, j) reads source (60 + i/2, 80 + (j+1)/2)
// of the same buffer, in reading order, after everything before it was rewritten.
std::vector<uint32_t> ReferenceZoom(std::vector<uint32_t> frame) {
  for (int i = 0; i < kFrameHeight; ++i) {
    for (int j = 0; j < kFrameWidth; ++j) {
      const uint32_t d = frame[i * kFrameWidth + j];
      const uint32_t s = frame[(60 + i / 2) * kFrameWidth + 80 + (j + 1) / 2];
      uint32_t out = 0;
      for (int shift : {0, 8, 16}) out |= ((((d >> shift) & 255) + ((s >> shift) & 255)) >> 1) << shift;
      frame[i * kFrameWidth + j] = out;
    }
  }
  return frame;
}

TEST_F(FrameFilterTest, ClearFrameBlanksEveryPixel) {
  ClearFrame();
  for (uint32_t p : frame_) ASSERT_EQ(p, 0u);
}

TEST_F(FrameFilterTest, ZoomReadsTheMagnifiedCentreOfTheSameBufferInPlace) {
  FillRandom(7);
  const std::vector<uint32_t> expected = ReferenceZoom(frame_);
  ZoomFeedback();
  EXPECT_EQ(frame_, expected);
}

TEST_F(FrameFilterTest, ZoomOfTheWhiteCentreHalvesTheCorner) {
  std::fill(frame_.begin(), frame_.end(), 0u);
  for (int row = 60; row <= 179; ++row)
    for (int column = 80; column <= 240; ++column) At(row, column) = 0x00FFFFFFu;
  ZoomFeedback();
  EXPECT_EQ(At(0, 0), 0x007F7F7Fu);
}

TEST_F(FrameFilterTest, ZoomOfAUniformFrameKeepsItAndClearsTheTopByte) {
  std::fill(frame_.begin(), frame_.end(), 0xFF10A0FFu);
  ZoomFeedback();
  for (uint32_t p : frame_) ASSERT_EQ(p, 0x0010A0FFu);
}

TEST_F(FrameFilterTest, ZoomTruncatesOddChannelSums) {
  std::fill(frame_.begin(), frame_.end(), 0u);
  At(0, 0) = 0x00010101u;  // its source (60, 80) is 0
  ZoomFeedback();
  EXPECT_EQ(At(0, 0), 0u);
}

TEST_F(FrameFilterTest, ZoomIsTheShowsPictureInTheDefaultRoundingModeToo) {
  // Its row step is one unit short of half a pixel in any mode, as targets without
  // rounding modes (WebAssembly) need; with exactly half a pixel the odd rows would
  // read one source row lower.
  FillRandom(11);
  const std::vector<uint32_t> showPicture = ReferenceZoom(frame_);
  std::fesetround(FE_TONEAREST);
  ZoomFeedback();
  EXPECT_EQ(frame_, showPicture);
}

}  // namespace
