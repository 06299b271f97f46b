// Polygon clipping against the frustum, one plane at a time (Sutherland-Hodgman),
// with the inside test taken from the vertices' outcodes.
#include "render/clip.h"

#include "math3d/mode_real.h"

CVERTEX clipBufferA[kClipBufferSize];
CVERTEX clipBufferB[kClipBufferSize];

namespace {

bool Inside(const CVERTEX& vertex, const PLANE& plane) { return (vertex.outcode & plane.mask) != 0; }

ModeFloat Lerp(float a, float b, ModeDouble t) {
  const ModeDouble from = a;
  return Narrow(from + t * (b - from));
}

// The point where the edge from `a` to `b` crosses the plane; the edge is always taken
// from a towards b, whichever end is inside, so both faces sharing it agree.
CVERTEX Crossing(const Renderer& renderer, const PLANE& plane, const CVERTEX& a, const CVERTEX& b) {
  const ModeDouble dA = Dot(plane.normal, a.position) - plane.distance;
  const ModeFloat dB = Dot(plane.normal, b.position) - plane.distance;
  const ModeDouble t = dA / (dA - dB);
  CVERTEX crossing;
  crossing.position = {Lerp(a.position.x, b.position.x, t), Lerp(a.position.y, b.position.y, t),
                       Lerp(a.position.z, b.position.z, t)};
  crossing.u = Lerp(a.u, b.u, t);
  crossing.v = Lerp(a.v, b.v, t);
  for (const PLANE& each : renderer.planes) ClassifyVertex(each, crossing);
  return crossing;
}

}  // namespace

uint32_t ClipToPlane(const Renderer& renderer, const PLANE& plane, const CVERTEX* in, uint32_t n, CVERTEX* out) {
  uint32_t m = 0;
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t j = i + 1 == n ? 0 : i + 1;
    const bool inside = Inside(in[i], plane);
    // Each input vertex adds at most two; a polygon that will not fit (only possible
    // when rounding makes a later plane cut it many times) is dropped whole.
    if (m + 2 > kClipBufferSize) return 0;
    if (inside) out[m++] = in[i];
    if (inside != Inside(in[j], plane)) out[m++] = Crossing(renderer, plane, in[i], in[j]);
  }
  return m;
}

uint32_t ClipToFrustum(const Renderer& renderer) {
  const PLANE* planes = renderer.planes;
  uint32_t n = ClipToPlane(renderer, planes[0], clipBufferA, 3, clipBufferB);
  n = ClipToPlane(renderer, planes[1], clipBufferB, n, clipBufferA);
  n = ClipToPlane(renderer, planes[2], clipBufferA, n, clipBufferB);
  n = ClipToPlane(renderer, planes[3], clipBufferB, n, clipBufferA);
  return ClipToPlane(renderer, planes[4], clipBufferA, n, clipBufferB);
}
