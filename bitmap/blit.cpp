#include "bitmap/blit.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bitmap/pixel_ops.h"
#include "bitmap/unseen_frame.h"

namespace {

constexpr int kFrameColumns = 320;
constexpr int kFrameRows = 240;

// The part of the picture that lands in the frame, found once per call.
struct BlitWindow {
  const uint32_t* source;  // first covered picture pixel
  uint32_t* target;        // the frame pixel under it
  int columns;
  int rows;
  int sourceStride;        // picture width
};

bool ClipToFrame(const Bitmap& bitmap, int x, int y, uint32_t* frame, BlitWindow& window) {
  if (unseenFrame) return false;
  if (x > kFrameColumns || y > kFrameRows) return false;
  // 64-bit so that no position, however far off, wraps around into the frame.
  const int64_t right = int64_t(x) + bitmap.width;
  const int64_t bottom = int64_t(y) + bitmap.height;
  if (right < 0 || bottom < 0) return false;

  const int firstSourceColumn = x < 0 ? -x : 0;
  const int firstSourceRow = y < 0 ? -y : 0;
  const int firstColumn = x < 0 ? 0 : x;
  const int firstRow = y < 0 ? 0 : y;
  window.columns = int(std::min<int64_t>(right, kFrameColumns) - firstColumn);
  window.rows = int(std::min<int64_t>(bottom, kFrameRows) - firstRow);
  if (window.columns <= 0 || window.rows <= 0) return false;

  window.sourceStride = bitmap.width;
  window.source = bitmap.pixels.data() + size_t(firstSourceRow) * size_t(bitmap.width) + firstSourceColumn;
  window.target = frame + firstRow * kFrameColumns + firstColumn;
  return true;
}

// A row rule combines `count` picture pixels into the frame pixels under them.
// It is a template parameter, so it is chosen once per call.
template <typename RowRule>
void BlitRows(const Bitmap& bitmap, int x, int y, uint32_t* frame, RowRule rowRule) {
  BlitWindow window;
  if (!ClipToFrame(bitmap, x, y, frame, window)) return;
  // From here on no row or column leaves the frame.
  const uint32_t* sourceRow = window.source;
  uint32_t* targetRow = window.target;
  for (int row = 0; row < window.rows; ++row) {
    rowRule(targetRow, sourceRow, window.columns);
    sourceRow += window.sourceStride;
    targetRow += kFrameColumns;
  }
}

void TransparentRow(uint32_t* d, const uint32_t* s, int count) {
  // A select rather than a conditional store, so the loop vectorises.
  for (const uint32_t* end = s + count; s != end; ++s, ++d) *d = *s != 0 ? *s : *d;
}

// Saturating byte arithmetic on four pixels at once gives exactly the per-channel
// rule: the picture's top byte is masked to 0, so the frame's top byte comes through
// unchanged (x + 0 and x - 0 never saturate).
#if defined(__SSE2__)
template <__m128i (*Op)(__m128i, __m128i), uint32_t (*Single)(uint32_t, uint32_t)>
void SaturatingRow(uint32_t* d, const uint32_t* s, int count) {
  const __m128i colourMask = _mm_set1_epi32(int(~kTopByteMask));
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const __m128i frame = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i picture = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), colourMask);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), Op(frame, picture));
  }
  for (; i < count; ++i) d[i] = Single(d[i], s[i]);
}
__m128i AddBytes(__m128i a, __m128i b) { return _mm_adds_epu8(a, b); }
__m128i SubtractBytes(__m128i a, __m128i b) { return _mm_subs_epu8(a, b); }
void AddRow(uint32_t* d, const uint32_t* s, int count) { SaturatingRow<AddBytes, AddSaturate>(d, s, count); }
void SubtractRow(uint32_t* d, const uint32_t* s, int count) {
  SaturatingRow<SubtractBytes, SubtractFloor>(d, s, count);
}
#else
void AddRow(uint32_t* d, const uint32_t* s, int count) {
  for (int i = 0; i < count; ++i) d[i] = AddSaturate(d[i], s[i]);
}
void SubtractRow(uint32_t* d, const uint32_t* s, int count) {
  for (int i = 0; i < count; ++i) d[i] = SubtractFloor(d[i], s[i]);
}
#endif

}  // namespace

void BlitCopy(const Bitmap& bitmap, int x, int y, uint32_t* frame) {
  BlitWindow window;
  if (!ClipToFrame(bitmap, x, y, frame, window)) return;
  const size_t rowBytes = size_t(window.columns) * sizeof(uint32_t);
  for (int row = 0; row < window.rows; ++row) {
    std::memcpy(window.target + row * kFrameColumns, window.source + size_t(row) * window.sourceStride,
                rowBytes);
  }
}

void BlitTransparent(const Bitmap& bitmap, int x, int y, uint32_t* frame) {
  BlitRows(bitmap, x, y, frame, TransparentRow);
}

void BlitAdd(const Bitmap& bitmap, int x, int y, uint32_t* frame) { BlitRows(bitmap, x, y, frame, AddRow); }

void BlitSubtract(const Bitmap& bitmap, int x, int y, uint32_t* frame) {
  BlitRows(bitmap, x, y, frame, SubtractRow);
}
