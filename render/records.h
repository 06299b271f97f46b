// records.h - the renderer's per-vertex and per-plane records.
//
// Camera space: x right, y up, z along the viewing direction; the eye is at the
// origin. A CVERTEX is a scene vertex (or a vertex made by clipping) in that space,
// with its projection, environment coordinates and outcode; a PLANE is one side of
// the view frustum.
//
//   if (Dot(plane.normal, vertex.position) >= plane.distance) vertex.outcode |= plane.mask;
#pragma once

#include <cstdint>

#include "math3d/vector.h"

// Outcode bits, one per frustum plane, in the order the planes are kept and tested.
constexpr int32_t kNearBit = 1;
constexpr int32_t kLeftBit = 2;
constexpr int32_t kRightBit = 4;
constexpr int32_t kBottomBit = 8;
constexpr int32_t kTopBit = 16;
constexpr int32_t kAllPlanes = kNearBit | kLeftBit | kRightBit | kBottomBit | kTopBit;
constexpr int kPlaneCount = 5;

struct PLANE {
  VECTOR normal;       // unit length
  float distance = 0;  // inside when Dot(normal, p) >= distance
  int32_t mask = 0;    // this plane's outcode bit
};

struct CVERTEX {
  VECTOR position;     // camera space
  VECTOR normal;       // after the object's rotation (filled drawing only)
  float screenX = 0;   // projection in pixels; not finite at z = 0
  float screenY = 0;
  float u = 0;         // environment-map coordinates in texels, nominally 0 to 255
  float v = 0;
  int32_t outcode = 0; // OR of the masks of the planes the vertex is inside
};
