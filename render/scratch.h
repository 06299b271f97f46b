// scratch.h - the per-scene pools the drawing calls fill anew every frame.
//
// Sized once per scene (PrepareScene) and never grown. Every call starts them from
// their beginnings, so their contents last until the next call for the same scene.
//
//   RenderScratch& scratch = *scene.renderScratch;
//   CVERTEX& camera = scratch.clipVertices[k];
#pragma once

#include <vector>

#include "render/records.h"
#include "render/screen_polygon.h"

// A triangle clipped by the five planes keeps at most this many corners, so a pool of
// this many per face never runs out however many faces the window edges cut.
constexpr uint32_t kCornersPerFace = 8;

struct RenderScratch {
  std::vector<CVERTEX> clipVertices;           // one per scene vertex, same index
  std::vector<ScreenVertex> screenVertexPool;  // kCornersPerFace per face
  std::vector<ScreenPolygon> faceRecordPool;   // one per face
  std::vector<ScreenPolygon*> drawList;        // one per face, drawing order after sorting
};
