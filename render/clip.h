// clip.h - the view frustum, outcodes, polygon clipping and depth order.
//
// The frustum has five planes derived from the focal length: near (z >= -10) and four
// sides through the eye, set a hair inside the 316x232 drawing window. A vertex's
// outcode holds the bits of the planes it is inside. A triangle put in the first three
// entries of clipBufferA comes out of ClipToFrustum in clipBufferB.
//
//   SetupFrustum(renderer);
//   clipBufferA[0] = a; clipBufferA[1] = b; clipBufferA[2] = c;
//   uint32_t count = ClipToFrustum(renderer);   // keep the polygon when count >= 3
#pragma once

#include <cstdint>

#include "render/records.h"
#include "render/render.h"
#include "render/screen_polygon.h"

// A triangle clipped by five planes has at most 8 corners; the rest is headroom for
// vertices that rounding puts on the wrong side of a later plane.
constexpr uint32_t kClipBufferSize = 20;
extern CVERTEX clipBufferA[kClipBufferSize];
extern CVERTEX clipBufferB[kClipBufferSize];

// Distance of the near plane in front of the eye: inside for z >= -10.
constexpr float kNearDistance = -10.0f;

void SetupFrustum(Renderer& renderer);

// Sets the plane's bit in the vertex's outcode when the vertex is inside (a NaN is
// outside); never clears a bit.
void ClassifyVertex(const PLANE& plane, CVERTEX& vertex);
// The same against all five planes of the renderer's frustum, with fewer operations.
void ClassifyInFrustum(const Renderer& renderer, CVERTEX& vertex);

// Clips the closed polygon of n vertices in `in` against one plane into `out`
// (room for kClipBufferSize) and returns the new count. Vertices made on the plane
// are classified against all five planes. A polygon that would not fit comes out
// empty.
uint32_t ClipToPlane(const Renderer& renderer, const PLANE& plane, const CVERTEX* in, uint32_t n, CVERTEX* out);

// Clips the triangle in clipBufferA[0..2] against near, left, right, bottom and top;
// the result is the first (returned) count entries of clipBufferB.
uint32_t ClipToFrustum(const Renderer& renderer);

// Mean camera-space z of the polygon's corners times 100000, floored; saturates at
// the ends of the 32-bit range (beyond about 21475 units).
int32_t DepthKey(float depthSum, uint32_t count);

// Sorts entries lo..hi (inclusive) by depthKey, ascending, in place.
void SortDrawList(ScreenPolygon** drawList, int32_t lo, int32_t hi);
