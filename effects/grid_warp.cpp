#include "effects/grid_warp.h"

#include <algorithm>

#include "bitmap/pixel_ops.h"
#include "bitmap/unseen_frame.h"
#include "show/frame.h"

namespace {

constexpr int kCellShift = 3;      // 8x8 cells: all scaling is by shifts
constexpr int kSubtexelShift = 6;  // U and V carry 64 steps per texel (8 per cell side, twice)
constexpr uint32_t kTextureIndexMask = kGridTextureSize * kGridTextureSize - 1;  // 16 bits: coordinates wrap
constexpr int kLightShift = 4;     // L >> 4: one unit of light is about four colour levels

// One texel-combining rule per variant, chosen once per call through the template.
// Each combines one pixel row of a cell: the 8 texels fetched for it (and, lit, the
// light term of each pixel) with the 8 frame pixels under it.
using CellRow = uint32_t[kGridCellSize];

struct CopyRule {
  static constexpr bool kLit = false;
  static void Combine(uint32_t* out, const CellRow texels, const int32_t*) {
    for (int x = 0; x < kGridCellSize; ++x) out[x] = texels[x];
  }
};

// Saturating add or subtract, four pixels at a time; the top byte is cleared.
template <Pixels::Four (*Rule)(Pixels::Four, Pixels::Four)>
void CombineFours(uint32_t* out, const CellRow texels) {
  for (int x = 0; x < kGridCellSize; x += kPixelsPerFour) {
    Pixels::Store(out + x, Pixels::ClearTopBytes(Rule(Pixels::Load(out + x), Pixels::Load(texels + x))));
  }
}

struct AddRule {
  static constexpr bool kLit = false;
  static void Combine(uint32_t* out, const CellRow texels, const int32_t*) {
    CombineFours<Pixels::AddSaturate>(out, texels);
  }
};

struct SubtractRule {
  static constexpr bool kLit = false;
  static void Combine(uint32_t* out, const CellRow texels, const int32_t*) {
    CombineFours<Pixels::SubtractFloor>(out, texels);
  }
};

// The light term only has to reach past the whole channel range (s + d is 0 to 510)
// to saturate, so it is held to this before the 16-bit arithmetic.
constexpr int32_t kLightLimit = 1024;

static_assert(kLightLimit <= kMaxLight);

struct AddLitRule {
  static constexpr bool kLit = true;
  static void Combine(uint32_t* out, const CellRow texels, const int32_t* lights) {
    for (int x = 0; x < kGridCellSize; x += kPixelsPerFour) {
      Pixels::Store(out + x,
                    Pixels::AddLit(Pixels::Load(out + x), Pixels::Load(texels + x), Pixels::LoadLights(lights + x)));
    }
  }
};

// The accumulators are unsigned so that any grid value wraps instead of overflowing;
// only the low 16 bits of the texel index matter, and the light is read back signed.
template <typename Rule>
void DrawCell(const GridPoint* p00, uint32_t* destination, const uint32_t* texture) {
  const GridPoint* p01 = p00 + 1;
  const GridPoint* p10 = p00 + kGridColumns;
  const GridPoint* p11 = p10 + 1;

  // Edge accumulators: 8 x the coordinate, one row step of the cell per pixel row.
  uint32_t uL = uint32_t(p00->u) << kCellShift, vL = uint32_t(p00->v) << kCellShift;
  uint32_t uR = uint32_t(p01->u) << kCellShift, vR = uint32_t(p01->v) << kCellShift;
  const uint32_t duL = uint32_t(p10->u) - uint32_t(p00->u), dvL = uint32_t(p10->v) - uint32_t(p00->v);
  const uint32_t duR = uint32_t(p11->u) - uint32_t(p01->u), dvR = uint32_t(p11->v) - uint32_t(p01->v);
  uint32_t lL = 0, lR = 0, dlL = 0, dlR = 0;
  if constexpr (Rule::kLit) {
    lL = uint32_t(p00->light) << kCellShift;
    lR = uint32_t(p01->light) << kCellShift;
    dlL = uint32_t(p10->light) - uint32_t(p00->light);
    dlR = uint32_t(p11->light) - uint32_t(p01->light);
  }

  alignas(16) CellRow texels;
  alignas(16) int32_t lights[kGridCellSize];
  for (int y = 0; y < kGridCellSize; ++y) {
    // 26.6: texel coordinate times 64, stepped once per pixel.
    uint32_t U = uL << kCellShift, V = vL << kCellShift;
    const uint32_t dU = uR - uL, dV = vR - vL;
    uint32_t L = lL << kCellShift;  // light times 64
    const uint32_t dL = lR - lL;
    for (int x = 0; x < kGridCellSize; ++x) {
      texels[x] = texture[(((V >> kSubtexelShift) << 8) + (U >> kSubtexelShift)) & kTextureIndexMask];
      U += dU;
      V += dV;
      if constexpr (Rule::kLit) {
        lights[x] = std::clamp(int32_t(L) >> kLightShift, -kLightLimit, kLightLimit);
        L += dL;
      }
    }
    Rule::Combine(destination + y * kFrameWidth, texels, lights);
    uL += duL;
    vL += dvL;
    uR += duR;
    vR += dvR;
    if constexpr (Rule::kLit) {
      lL += dlL;
      lR += dlR;
    }
  }
}

template <typename Rule>
void WarpCells(const GridPoint* grid, uint32_t* destination, const uint32_t* texture, uint32_t cellColumns,
               uint32_t cellRows) {
  if (unseenFrame) return;
  // A walk from the buffer's first point never reads past its end, whatever the
  // caller asks for.
  cellColumns = std::min<uint32_t>(cellColumns, kGridColumns - 1);
  cellRows = std::min<uint32_t>(cellRows, kGridRows - 1);
  for (uint32_t m = 0; m < cellRows; ++m) {
    const GridPoint* row = grid + m * kGridColumns;
    uint32_t* cellRow = destination + m * kGridCellSize * kFrameWidth;
    for (uint32_t n = 0; n < cellColumns; ++n) {
      DrawCell<Rule>(row + n, cellRow + n * kGridCellSize, texture);
    }
  }
}

}  // namespace

void GridWarpCopy(const GridPoint* grid, uint32_t* destination, const uint32_t* texture, uint32_t cellColumns,
                  uint32_t cellRows) {
  WarpCells<CopyRule>(grid, destination, texture, cellColumns, cellRows);
}

void GridWarpAdd(const GridPoint* grid, uint32_t* destination, const uint32_t* texture, uint32_t cellColumns,
                 uint32_t cellRows) {
  WarpCells<AddRule>(grid, destination, texture, cellColumns, cellRows);
}

void GridWarpSubtract(const GridPoint* grid, uint32_t* destination, const uint32_t* texture, uint32_t cellColumns,
                      uint32_t cellRows) {
  WarpCells<SubtractRule>(grid, destination, texture, cellColumns, cellRows);
}

void GridWarpAddLit(const GridPoint* grid, uint32_t* destination, const uint32_t* texture, uint32_t cellColumns,
                    uint32_t cellRows) {
  WarpCells<AddLitRule>(grid, destination, texture, cellColumns, cellRows);
}
