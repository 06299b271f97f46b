#include <emmintrin.h>

#include <array>
#include <cstdint>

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

constexpr double kWidth = 320.0;
constexpr double kHeight = 240.0;
constexpr double kCentre = 0.5;
constexpr double kInverseWidth = 0x1.999999999999Ap-9;   // nearest double to 1/320, just above it
constexpr double kInverseHeight = 0x1.1111111111111p-8;  // nearest double to 1/240, just below it
constexpr double kFixedOne = 65536.0;
constexpr int kFixedShift = 16;
constexpr int kPixelsPerVector = 4;  // the frame's width is a multiple of it

// Source pixels per target pixel, 16.16, for a span of `size` pixels stretched over it.
double FixedStep(double span, double size, double inverseSize) {
  return ProductRoundedDown(ProductRoundedDown(span, size), inverseSize) * kFixedOne;
}

// A row read from another row: nothing written here is read here, so four pixels
// go at once. Per byte, the rounding-up average less the odd bit of the sum is the
// truncating one; the top byte is cleared, as Average does.
inline __m128i BlendFour(__m128i d, __m128i s) {
  const __m128i odd = _mm_and_si128(_mm_xor_si128(d, s), _mm_set1_epi8(1));
  return _mm_and_si128(_mm_sub_epi8(_mm_avg_epu8(d, s), odd), _mm_set1_epi32(0x00FFFFFF));
}

// Source columns given one by one (any zoom).
void BlendRow(uint32_t* __restrict target, const uint32_t* __restrict sourceRow,
              const uint16_t* __restrict sourceColumns) {
  for (int column = 0; column < kFrameWidth; column += kPixelsPerVector) {
    auto* at = reinterpret_cast<__m128i*>(target + column);
    const __m128i s = _mm_set_epi32(int(sourceRow[sourceColumns[column + 3]]), int(sourceRow[sourceColumns[column + 2]]),
                                    int(sourceRow[sourceColumns[column + 1]]), int(sourceRow[sourceColumns[column]]));
    _mm_storeu_si128(at, BlendFour(_mm_loadu_si128(at), s));
  }
}

// The show's half-pixel step: every four target columns read source columns k, k+1,
// k+1, k+2, one unaligned load and a shuffle. Measured on the frame: the pixel-at-a-
// time loop was 14x the read-and-write floor, this path is about 3x.
void BlendRowHalfStep(uint32_t* __restrict target, const uint32_t* __restrict sourceRow,
                      const uint16_t* __restrict sourceColumns) {
  for (int column = 0; column < kFrameWidth; column += kPixelsPerVector) {
    auto* at = reinterpret_cast<__m128i*>(target + column);
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sourceRow + sourceColumns[column]));
    _mm_storeu_si128(at, BlendFour(_mm_loadu_si128(at), _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 1, 1, 0))));
  }
}

// True when every group of four columns reads k, k+1, k+1, k+2 inside the row.
bool IsHalfStep(const std::array<uint16_t, kFrameWidth>& sourceColumns) {
  for (int column = 0; column < kFrameWidth; column += kPixelsPerVector) {
    const int k = sourceColumns[column];
    if (k + kPixelsPerVector > kFrameWidth || sourceColumns[column + 1] != k + 1 ||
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
