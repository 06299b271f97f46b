// grid_warp.h - draws a 256x256 texture into the frame through a coarse grid of
// texture coordinates, one grid point per 8x8 block of pixels.
//
//   FillWobbleGrid(16, ShowClock);              // or write u, v (and light) yourself
//   GridWarpCopy(gridBuffer, currentFrame + 20 * kFrameWidth, texture1->pixels.data(), 40, 15);
//
// The rectangle is 8*cellColumns wide and 8*cellRows high and reads grid rows 0 to
// cellRows, columns 0 to cellColumns; the caller keeps it inside the frame (counts
// beyond the grid, 80 x 50 cells, are cut to it). Texture coordinates wrap: the
// texel index is (row*256 + column) mod 65536, so a 256x256 texture is never left.
#pragma once

#include <cstdint>

#include "math3d/mode_real.h"
#include "show/grid_buffer.h"

// Per channel: the texel (all 32 bits) / min(d + s, 255) / max(d - s, 0) /
// min(max(s + d + light term, 0), 255). All but the copy write a top byte of 0.
void GridWarpCopy(const GridPoint* grid, uint32_t* destination, const uint32_t* texture, uint32_t cellColumns,
                  uint32_t cellRows);
void GridWarpAdd(const GridPoint* grid, uint32_t* destination, const uint32_t* texture, uint32_t cellColumns,
                 uint32_t cellRows);
void GridWarpSubtract(const GridPoint* grid, uint32_t* destination, const uint32_t* texture, uint32_t cellColumns,
                      uint32_t cellRows);
void GridWarpAddLit(const GridPoint* grid, uint32_t* destination, const uint32_t* texture, uint32_t cellColumns,
                    uint32_t cellRows);

// Writes u and v of grid rows 0 to rows-1, columns 0 to 40, from the show time t
// (seconds): the texture lies mirrored about its diagonal, 8 texels per grid step,
// wobbling by up to 127.5 texels.
void FillWobbleGrid(int rows, ModeDouble t);

// The two layers of the number warp, over the same rows and columns: the same
// diagonal mirror with other wobbles, the second faster.
enum class NumberLayer { kFirst, kSecond };
void FillNumberGrid(NumberLayer layer, int rows, ModeDouble t);

// The grid-row and grid-column terms of the wobble formulas, shared with the parts
// that fill the grid their own way. 1/13 is the nearest double, applied twice.
inline ModeDouble WobbleRowTerm(int i) {
  constexpr double kOneThirteenth = 0x1.3b13b13b13b14p-4;
  return ModeDouble(i) * kOneThirteenth * kOneThirteenth;
}
inline ModeDouble WobbleColumnTerm(int j) { return (ModeDouble(j) - 20.5) * 0.025; }
