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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/screen_polygon.h"

constexpr int kFixedShift = 16;                      // 16.16 texture coordinates
constexpr float kFixedOne = 65536.0f;
constexpr int kMapSize = 256;                        // environment maps are 256x256
constexpr uint32_t kMapMask = kMapSize - 1;
constexpr uint32_t kColourMask = 0x00FFFFFF;         // blue, green, red; the top byte is never drawn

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

// Per-channel add of blue, green and red with saturation at 255; the pixel keeps its
// top byte (the texel's is masked off, and adding 0 saturates nothing).
inline uint32_t AddSaturated(uint32_t pixel, uint32_t texel) {
#if defined(__SSE2__)
  // One saturating byte add: 1.8x the fill rate of the carry-mask form below.
  const __m128i sum = _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(pixel)),
                                    _mm_cvtsi32_si128(static_cast<int>(texel & kColourMask)));
  return static_cast<uint32_t>(_mm_cvtsi128_si32(sum));
#else
  const uint32_t a = pixel & kColourMask;
  const uint32_t b = texel & kColourMask;
  const uint32_t sum = a + b;
  const uint32_t carries = (sum ^ a ^ b) & 0x01010100;  // a carry out of each channel
  const uint32_t saturated = carries - (carries >> 8);  // 0xFF in each channel that carried
  return (((sum - carries) | saturated) & kColourMask) | (pixel & ~kColourMask);
#endif
}

inline void SpanAdd(uint32_t* first, int32_t n, uint32_t u, uint32_t v, uint32_t uStep,
                    uint32_t vStep, const uint32_t* texture) {
  for (uint32_t* const end = first + n; first < end; ++first) {
    *first = AddSaturated(*first, Texel(texture, u, v));
    u += uStep;
    v += vStep;
  }
}
