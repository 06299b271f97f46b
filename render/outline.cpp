// Antialiased outlines: each edge is walked one pixel per major step with a 16-bit
// fractional accumulator; the pixel on the line gets the colour and its two
// neighbours across the line are blended towards it by the accumulator's high byte.
#include <cstdlib>

#include "render/scan.h"

namespace {

constexpr uint16_t kFlatStart = 0x4F00;      // horizontal and vertical lines: weights 176 and 79
constexpr uint16_t kDiagonalStart = 0x7F00;  // exact diagonals: weights 128 and 127

void Plot(uint32_t* pixel, uint32_t colour) { *pixel = (*pixel & ~kColourMask) | (colour & kColourMask); }

// Moves each of blue, green and red of the pixel towards the colour by weight/256.
void Blend(uint32_t* pixel, uint32_t colour, int32_t weight) {
  uint32_t result = *pixel & ~kColourMask;
  for (int shift = 0; shift < 24; shift += 8) {
    const int32_t d = static_cast<int32_t>((*pixel >> shift) & 0xFF);
    const int32_t c = static_cast<int32_t>((colour >> shift) & 0xFF);
    result |= static_cast<uint32_t>(d + (((c - d) * weight) >> 8)) << shift;
  }
  *pixel = result;
}

struct Point {
  int32_t column;
  int32_t row;
};

Point Truncated(const ScreenVertex& vertex) {
  return {static_cast<int32_t>(vertex.x), static_cast<int32_t>(vertex.y)};
}

}  // namespace

void DrawEdge(const ScreenVertex& first, const ScreenVertex& second, uint32_t colour, uint32_t* target) {
  const Point from = Truncated(first);
  const Point to = Truncated(second);
  const Point start = to.row < from.row ? to : from;
  const Point end = to.row < from.row ? from : to;
  const int32_t dx = end.column - start.column;
  const int32_t dy = end.row - start.row;
  if (dx == 0 && dy == 0) return;

  uint32_t* pixel = target + start.row * kFrameWidth + start.column;
  Plot(pixel, colour);
  const int32_t sx = dx >= 0 ? 1 : -1;
  const int32_t adx = std::abs(dx);

  uint16_t accumulator = 0;  // 0.16: position across the line, in 1/65536 pixel
  uint16_t increment;        // 0.16: minor-axis travel per major step
  if (dy > adx) {
    if (adx == 0) {
      increment = 1;
      accumulator = kFlatStart;
    } else {
      increment = static_cast<uint16_t>((adx << 16) / dy);
    }
    for (int32_t step = 0; step < dy; ++step) {
      const uint16_t previous = accumulator;
      accumulator = static_cast<uint16_t>(accumulator + increment);
      if (accumulator <= previous) pixel += sx;
      pixel += kFrameWidth;
      const int32_t w = accumulator >> 8;
      Blend(pixel - sx, colour, 255 - w);
      Plot(pixel, colour);
      Blend(pixel + sx, colour, w);
    }
  } else {
    if (dy == 0) {
      increment = 1;
      accumulator = kFlatStart;
    } else if (adx == dy) {
      increment = 0;
      accumulator = kDiagonalStart;
    } else {
      increment = static_cast<uint16_t>((dy << 16) / adx);
    }
    for (int32_t step = 0; step < adx; ++step) {
      const uint16_t previous = accumulator;
      accumulator = static_cast<uint16_t>(accumulator + increment);
      if (accumulator <= previous) pixel += kFrameWidth;
      pixel += sx;
      const int32_t w = accumulator >> 8;
      Blend(pixel - kFrameWidth, colour, 255 - w);
      Plot(pixel, colour);
      Blend(pixel + kFrameWidth, colour, w);
    }
  }
}

void DrawOutline(const ScreenPolygon& polygon, uint32_t* target) {
  if (polygon.count < 2) return;
  for (uint32_t i = 0; i < polygon.count; ++i) {
    const uint32_t j = i + 1 == polygon.count ? 0 : i + 1;
    DrawEdge(polygon.vertices[i], polygon.vertices[j], polygon.colour, target);
  }
}
