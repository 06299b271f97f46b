#include "bitmap/blit.h"

#include <algorithm>
#include <cstring>

#include "bitmap/frame_size.h"
#include "bitmap/pixel_ops.h"
#include "bitmap/unseen_frame.h"

namespace {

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
  if (x > kFrameWidth || y > kFrameHeight) return false;
  // 64-bit so that no position, however far off, wraps around into the frame.
  const int64_t right = int64_t(x) + bitmap.width;
  const int64_t bottom = int64_t(y) + bitmap.height;
  if (right < 0 || bottom < 0) return false;

  const int firstSourceColumn = x < 0 ? -x : 0;
  const int firstSourceRow = y < 0 ? -y : 0;
  const int firstColumn = x < 0 ? 0 : x;
  const int firstRow = y < 0 ? 0 : y;
  window.columns = int(std::min<int64_t>(right, kFrameWidth) - firstColumn);
  window.rows = int(std::min<int64_t>(bottom, kFrameHeight) - firstRow);
  if (window.columns <= 0 || window.rows <= 0) return false;

  window.sourceStride = bitmap.width;
  window.source = bitmap.pixels.data() + size_t(firstSourceRow) * size_t(bitmap.width) + firstSourceColumn;
  window.target = frame + firstRow * kFrameWidth + firstColumn;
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
    targetRow += kFrameWidth;
  }
}

void TransparentRow(uint32_t* d, const uint32_t* s, int count) {
  // A select rather than a conditional store, so the loop vectorises.
  for (const uint32_t* end = s + count; s != end; ++s, ++d) *d = *s != 0 ? *s : *d;
}

}  // namespace

void BlitCopy(const Bitmap& bitmap, int x, int y, uint32_t* frame) {
  BlitWindow window;
  if (!ClipToFrame(bitmap, x, y, frame, window)) return;
  const size_t rowBytes = size_t(window.columns) * sizeof(uint32_t);
  for (int row = 0; row < window.rows; ++row) {
    std::memcpy(window.target + row * kFrameWidth, window.source + size_t(row) * window.sourceStride,
                rowBytes);
  }
}

void BlitTransparent(const Bitmap& bitmap, int x, int y, uint32_t* frame) {
  BlitRows(bitmap, x, y, frame, TransparentRow);
}

void BlitAdd(const Bitmap& bitmap, int x, int y, uint32_t* frame) { BlitRows(bitmap, x, y, frame, AddSaturateRow<>); }

void BlitSubtract(const Bitmap& bitmap, int x, int y, uint32_t* frame) {
  BlitRows(bitmap, x, y, frame, SubtractFloorRow<>);
}
