// grid_buffer.h - the one warp grid the texture parts fill and the grid warp mapper
// reads: 51 rows of 81 points of texture coordinates, allocated once at start-up.
#pragma once

#include <cstdint>

struct GridPoint {
  int32_t u;       // texture column, whole texels
  int32_t v;       // texture row, whole texels
  int32_t red;     // shade values: kept for the layout, nothing reads them
  int32_t green;
  int32_t blue;
  int32_t light;   // GridWarpAddLit only: one unit adds about four colour levels
  int32_t picture; // kept for the layout, nothing reads it
};

constexpr int kGridColumns = 81;  // the row stride of every grid walk
constexpr int kGridRows = 51;
constexpr int kGridCellSize = 8;  // pixels per cell side
constexpr int kGridTextureSize = 256;

// kGridRows x kGridColumns points, row-major; not initialised: a part writes every
// point it then draws with.
extern GridPoint* gridBuffer;

// Allocates gridBuffer once, at start-up; failure ends the show.
void AllocateGridBuffer();
