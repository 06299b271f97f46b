#include <cstdint>

#include "bitmap/pixel_ops.h"
#include "effects/frame_filter.h"
#include "show/frame.h"

namespace {

// The fraction of the frame's width and height stretched over the whole frame.
// Read through volatile so the steps below are computed at run time, in the show's
// rounding mode, and never folded by the compiler in the default one.
volatile float zoomSpanX = 0.5f;
volatile float zoomSpanY = 0.5f;

constexpr double kWidth = 320.0;
constexpr double kHeight = 240.0;
constexpr double kCentre = 0.5;
constexpr double kInverseWidth = 0x1.999999999999Ap-9;   // nearest double to 1/320, just above it
constexpr double kInverseHeight = 0x1.1111111111111p-8;  // nearest double to 1/240, just below it
constexpr double kFixedOne = 65536.0;
constexpr int kFixedShift = 16;

}  // namespace

void ZoomFeedback() {
  const double spanX = zoomSpanX;
  const double spanY = zoomSpanY;
  const int32_t startColumn = int32_t((kWidth - spanX * kWidth) * kCentre);
  const int32_t startRow = int32_t(kCentre * (kHeight - spanY * kHeight));
  // Rounding down, 120 * (1/240) lands just below 0.5, so the row step is 32767:
  // one unit short of half a pixel, and the odd rows read one source row higher
  // than they would with rounding to nearest.
  const int32_t columnStep = int32_t(spanX * kWidth * kInverseWidth * kFixedOne);
  const int32_t rowStep = int32_t(spanY * kHeight * kInverseHeight * kFixedOne);

  int32_t sourceY = startRow << kFixedShift;  // 16.16: source row in the high half
  uint32_t* target = currentFrame;
  for (int row = 0; row < kFrameHeight; ++row) {
    sourceY += rowStep;
    const uint32_t* sourceRow = otherFrame + (sourceY >> kFixedShift) * kFrameWidth;
    int32_t sourceX = startColumn << kFixedShift;  // 16.16: source column in the high half
    // One pixel at a time, read, blend, write: the source may be the pixel just written.
    for (int column = 0; column < kFrameWidth; ++column, ++target) {
      sourceX += columnStep;
      *target = Average(*target, sourceRow[sourceX >> kFixedShift]);
    }
  }
}
