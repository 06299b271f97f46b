#include "bitmap/blit.h"

#include <algorithm>
#include <cstring>

#include "bitmap/pixel_ops.h"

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

// The combine rule is a template parameter, so it is chosen once per call and the
// inner loop is nothing but the rule. From here on no row or column leaves the frame.
template <typename Combine>
void BlitWith(const Bitmap& bitmap, int x, int y, uint32_t* frame, Combine combine) {
  BlitWindow window;
  if (!ClipToFrame(bitmap, x, y, frame, window)) return;
  const uint32_t* sourceRow = window.source;
  uint32_t* targetRow = window.target;
  for (int row = 0; row < window.rows; ++row) {
    const uint32_t* s = sourceRow;
    uint32_t* d = targetRow;
    for (const uint32_t* end = s + window.columns; s != end; ++s, ++d) *d = combine(*d, *s);
    sourceRow += window.sourceStride;
    targetRow += kFrameColumns;
  }
}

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
  BlitWith(bitmap, x, y, frame, [](uint32_t d, uint32_t s) { return s != 0 ? s : d; });
}

void BlitAdd(const Bitmap& bitmap, int x, int y, uint32_t* frame) {
  BlitWith(bitmap, x, y, frame, AddSaturate);
}

void BlitSubtract(const Bitmap& bitmap, int x, int y, uint32_t* frame) {
  BlitWith(bitmap, x, y, frame, SubtractFloor);
}
