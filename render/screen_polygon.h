// screen_polygon.h - a clipped, projected face as the rasterisers receive it.
//
// The pipeline fills these in the scene's pools every frame; scan conversion reads
// them. Coordinates are in pixels of the frame (rows grow downward) and
// always lie inside the drawing window below, which keeps every fill and every
// antialiased line, neighbour pixels included, inside the frame.
//
//   ScreenPolygon polygon{vertices, dudx, dvdx, count, colour, depthKey};
//   FillEnvMapped(polygon, environmentMap, frame);
#pragma once

#include <cstdint>

#include "bitmap/frame_size.h"

// Projection centre, between the four middle pixel centres.
constexpr float kCentreX = 159.5f;
constexpr float kCentreY = 119.5f;
// Half-size of the drawing window in pixels: the frustum's side planes are set a
// hair inside it, and the outline drawer's neighbour pixels need the margin.
constexpr float kWindowHalfWidth = 158.0f;
constexpr float kWindowHalfHeight = 116.0f;

struct ScreenVertex {
  float x = 0;      // column, fractional
  float y = 0;      // row, fractional
  float yCeil = 0;  // ceil(y), kept as a float for the edge set-up
  float u = 0;      // environment-map coordinates in texels
  float v = 0;
};

struct ScreenPolygon {
  ScreenVertex* vertices = nullptr;  // `count` consecutive vertices, in clip order
  float dudx = 0;                    // u and v per pixel to the right
  float dvdx = 0;
  uint32_t count = 0;                // 3 to 8 for anything the clipper makes
  uint32_t colour = 0;               // 0x00RRGGBB line colour (wireframe)
  int32_t depthKey = 0;              // larger is farther
};
