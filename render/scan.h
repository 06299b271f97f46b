// scan.h - scan conversion of one ScreenPolygon into a 320x240 frame.
//
// The fills take convex polygons wound counter-clockwise on the screen (as the viewer
// sees it, rows growing downward); the other winding draws nothing. A pixel is
// covered when its integer coordinate lies inside: rows ceil(top) to ceil(bottom) - 1,
// columns ceil(left) to ceil(right) - 1. The environment map is 256x256 texels, u
// picking the row and v the column, both wrapping.
//
//   FillEnvMapped(polygon, environmentMap, frame);          // texels copied
//   FillEnvMappedAdditive(polygon, environmentMap, frame);  // texels added, saturating
//   DrawOutline(polygon, frame);                            // antialiased closed outline
#pragma once

#include <cstdint>

#include "bitmap/fixed_point.h"
#include "bitmap/pixel_ops.h"
#include "render/screen_polygon.h"

constexpr int kMapSize = 256;                        // environment maps are 256x256
constexpr uint32_t kMapMask = kMapSize - 1;

void FillEnvMapped(const ScreenPolygon& polygon, const uint32_t* texture, uint32_t* target);
void FillEnvMappedAdditive(const ScreenPolygon& polygon, const uint32_t* texture, uint32_t* target);
void DrawOutline(const ScreenPolygon& polygon, uint32_t* target);

// One antialiased line of an outline, between the truncated positions of the two
// vertices; drawn from the upper end (from `first` on a level line). An edge whose
// ends truncate to the same pixel draws nothing.
void DrawEdge(const ScreenVertex& first, const ScreenVertex& second, uint32_t colour, uint32_t* target);

// The texel at 16.16 coordinates (u, v): their integer parts wrap to the map's size,
// u picks the row and v the column.
inline const uint32_t& Texel(const uint32_t* texture, uint32_t u, uint32_t v) {
  return texture[((u >> (kFixedShift - 8)) & (kMapMask << 8)) | ((v >> kFixedShift) & kMapMask)];
}

// One row of n pixels starting at `first`; u and v are 16.16 and advance by the steps
// after every pixel, wrapping as 32-bit integers.
inline void SpanCopy(uint32_t* first, int32_t n, uint32_t u, uint32_t v, uint32_t uStep,
                     uint32_t vStep, const uint32_t* texture) {
  for (uint32_t* const end = first + n; first < end; ++first) {
    *first = Texel(texture, u, v);
    u += uStep;
    v += vStep;
  }
}

inline void SpanAdd(uint32_t* first, int32_t n, uint32_t u, uint32_t v, uint32_t uStep,
                    uint32_t vStep, const uint32_t* texture) {
  for (uint32_t* const end = first + n; first < end; ++first) {
    *first = AddSaturate(*first, Texel(texture, u, v));  // the pixel keeps its top byte
    u += uStep;
    v += vStep;
  }
}
