/*
 * Scales a picture into a SheetBox on the sheet. DrawThumbnail picks a whole factor and hands the
 * work to DrawShrunk or DrawGrown, which centre the result and write straight into the sheet's
 * rows with no clipping. That is why the box must lie inside the sheet.
 */
#include "tools/showtool/thumbnail.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Valid for positive operands only; CeilDiv(321, 160) is 3.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

uint32_t* SheetRow(Bitmap& sheet, int y) { return sheet.pixels.data() + size_t(y) * size_t(sheet.width); }

// The average colour of the part of the factor x factor block at (bx, by) that lies
// inside the picture; at the right and bottom edges blocks may be cut short.
uint32_t BlockAverage(const Bitmap& picture, int bx, int by, int factor) {
  const int xEnd = std::min(bx + factor, picture.width);
  const int yEnd = std::min(by + factor, picture.height);
  uint64_t red = 0, green = 0, blue = 0;
  for (int y = by; y < yEnd; ++y) {
    const uint32_t* source = picture.pixels.data() + size_t(y) * size_t(picture.width);
    for (int x = bx; x < xEnd; ++x) {
      red += (source[x] >> 16) & 0xFF;
      green += (source[x] >> 8) & 0xFF;
      blue += source[x] & 0xFF;
    }
  }
  // Never zero, because each block starts inside the picture.
  const uint64_t count = uint64_t(xEnd - bx) * uint64_t(yEnd - by);
  const uint64_t half = count / 2;  // rounds each channel to nearest
  return uint32_t((red + half) / count) << 16 | uint32_t((green + half) / count) << 8 | uint32_t((blue + half) / count);
}

void DrawShrunk(const Bitmap& picture, Bitmap& sheet, const SheetBox& box, int factor) {
  const int width = CeilDiv(picture.width, factor);
  const int height = CeilDiv(picture.height, factor);
  // The result is centred with integer division; a width of 107 in a 160-wide box starts 26 pixels
  // in.
  const int left = box.x + (box.width - width) / 2;
  const int top = box.y + (box.height - height) / 2;
  for (int y = 0; y < height; ++y) {
    uint32_t* target = SheetRow(sheet, top + y) + left;
    for (int x = 0; x < width; ++x) target[x] = BlockAverage(picture, x * factor, y * factor, factor);
  }
}

void DrawGrown(const Bitmap& picture, Bitmap& sheet, const SheetBox& box, int factor) {
  const int width = picture.width * factor;
  const int height = picture.height * factor;
  const int left = box.x + (box.width - width) / 2;
  const int top = box.y + (box.height - height) / 2;
  for (int y = 0; y < height; ++y) {
    // y / factor maps every sheet row back to the source row it repeats.
    const uint32_t* source = picture.pixels.data() + size_t(y / factor) * size_t(picture.width);
    uint32_t* target = SheetRow(sheet, top + y) + left;
    for (int x = 0; x < width; ++x) target[x] = source[x / factor];
  }
}

}  // namespace

void DrawThumbnail(const Bitmap& picture, Bitmap& sheet, const SheetBox& box) {
  // An empty picture or box draws nothing, and this check also keeps the divisions below from
  // dividing by zero.
  if (picture.width <= 0 || picture.height <= 0 || box.width <= 0 || box.height <= 0) return;
  if (picture.width > box.width || picture.height > box.height) {
    // The larger of the two ratios fits both sides. A 321x100 picture in a 160x120 box uses max(3,
    // 1) = 3 and becomes 107x34.
    DrawShrunk(picture, sheet, box, std::max(CeilDiv(picture.width, box.width), CeilDiv(picture.height, box.height)));
    return;
  }
  // A 16x16 picture in a 160x120 box uses min(10, 7, 8) = 7 and becomes 112x112.
  const int factor = std::min({box.width / picture.width, box.height / picture.height, kMaxMagnification});
  DrawGrown(picture, sheet, box, factor);
}
