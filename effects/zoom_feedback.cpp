// zoom_feedback.cpp - the frame blended with a zoomed copy of itself.
//
// Every pixel becomes the average of itself and the pixel the zoom maps onto it,
// read from the same memory while it is being written, so the picture smears
// outward from the centre a little more every frame.
#include <array>
#include <cstdint>

#include "bitmap/fixed_point.h"
#include "bitmap/pixel_ops.h"
#include "bitmap/unseen_frame.h"
#include "effects/frame_filter.h"
#include "math3d/mode_real.h"
#include "show/frame.h"

namespace {

// The fraction of the frame's width and height stretched over the whole frame.
// Read through volatile so the steps below are computed at run time and never folded
// by the compiler.
volatile float zoomSpanX = 0.5f;
volatile float zoomSpanY = 0.5f;

constexpr double kWidth = kFrameWidth;
constexpr double kHeight = kFrameHeight;
constexpr double kCentre = 0.5;
constexpr double kInverseWidth = 0x1.999999999999Ap-9;   // nearest double to 1/320, just above it
constexpr double kInverseHeight = 0x1.1111111111111p-8;  // nearest double to 1/240, just below it
static_assert(kFrameWidth == 320 && kFrameHeight == 240, "the inverses above are of the frame's size");
static_assert(kFrameWidth % kPixelsPerFour == 0, "rows go four pixels at a time");

// Source pixels per target pixel, 16.16, for a span of `size` pixels stretched over it.
double FixedStep(double span, double size, double inverseSize) {
  return ProductRoundedDown(ProductRoundedDown(span, size), inverseSize) * kFixedOne;
}

// A row read from another row: nothing written here is read here, so four pixels
// go at once. Source columns given one by one (any zoom).
void BlendRow(uint32_t* __restrict target, const uint32_t* __restrict sourceRow,
              const uint16_t* __restrict sourceColumns) {
  for (int column = 0; column < kFrameWidth; column += kPixelsPerFour) {
    const Pixels::Four s = Pixels::Gather(sourceRow[sourceColumns[column]], sourceRow[sourceColumns[column + 1]],
                                          sourceRow[sourceColumns[column + 2]], sourceRow[sourceColumns[column + 3]]);
    Pixels::Store(target + column, Pixels::Average(Pixels::Load(target + column), s));
  }
}

// The show's half-pixel step: every four target columns read source columns k, k+1,
// k+1, k+2. Measured on the frame: the pixel-at-a-time loop was 14x the read-and-
// write floor, this path (one load and a shuffle with SSE) is about 3x.
void BlendRowHalfStep(uint32_t* __restrict target, const uint32_t* __restrict sourceRow,
                      const uint16_t* __restrict sourceColumns) {
  for (int column = 0; column < kFrameWidth; column += kPixelsPerFour) {
    const Pixels::Four s = Pixels::LoadHalfStep(sourceRow + sourceColumns[column]);
    Pixels::Store(target + column, Pixels::Average(Pixels::Load(target + column), s));
  }
}

// True when every group of four columns reads k, k+1, k+1, k+2 inside the row.
bool IsHalfStep(const std::array<uint16_t, kFrameWidth>& sourceColumns) {
  for (int column = 0; column < kFrameWidth; column += kPixelsPerFour) {
    const int k = sourceColumns[column];
    if (k + kPixelsPerFour > kFrameWidth || sourceColumns[column + 1] != k + 1 ||
        sourceColumns[column + 2] != k + 1 || sourceColumns[column + 3] != k + 2) {
      return false;
    }
  }
  return true;
}

}  // namespace

void ZoomFeedback() {
  if (unseenFrame) return;
  const ModeDouble spanX = float{zoomSpanX};
  const ModeDouble spanY = float{zoomSpanY};
  const int32_t startColumn = int32_t(double{(kWidth - spanX * kWidth) * kCentre});
  const int32_t startRow = int32_t(double{kCentre * (kHeight - spanY * kHeight)});
  // Rounded down, 120 * (1/240) lands just below 0.5, so the row step is 32767: one
  // unit short of half a pixel, and the odd rows read one source row higher than
  // they would with rounding to nearest. The products round down explicitly, so the
  // step is the same in any rounding mode and on targets that have none.
  const int32_t columnStep = int32_t(FixedStep(spanX, kWidth, kInverseWidth));
  const int32_t rowStep = int32_t(FixedStep(spanY, kHeight, kInverseHeight));

  // The source column of every target column is the same on every row.
  std::array<uint16_t, kFrameWidth> sourceColumns;
  int32_t sourceX = startColumn << kFixedShift;  // 16.16: source column in the high half
  for (uint16_t& column : sourceColumns) {
    sourceX += columnStep;
    column = uint16_t(sourceX >> kFixedShift);
  }

  const bool halfStep = IsHalfStep(sourceColumns);

  int32_t sourceY = startRow << kFixedShift;  // 16.16: source row in the high half
  uint32_t* target = currentFrame;
  for (int row = 0; row < kFrameHeight; ++row, target += kFrameWidth) {
    sourceY += rowStep;
    const uint32_t* sourceRow = otherFrame + (sourceY >> kFixedShift) * kFrameWidth;
    if (sourceRow == target) {
      // Reading the row being written: one pixel at a time, read, blend, write, as
      // the source may be the pixel just written.
      for (int column = 0; column < kFrameWidth; ++column) {
        target[column] = Average(target[column], sourceRow[sourceColumns[column]]);
      }
    } else if (halfStep) {
      BlendRowHalfStep(target, sourceRow, sourceColumns.data());
    } else {
      BlendRow(target, sourceRow, sourceColumns.data());
    }
  }
}
