// The formulas that move the warp grid from frame to frame.
#include <algorithm>
#include <cmath>

#include "effects/grid_warp.h"

namespace {

constexpr int kFillColumns = 41;  // 40 cells across the frame
constexpr double kCentre = 127.5; // half the texture: every wobble swings about it
constexpr double kTexelsPerGridStep = 8.0;

// Calls point(p, i, j, A, B) for grid rows 0 to rows-1 and columns 0 to 40.
template <typename Formula>
void FillGrid(int rows, Formula point) {
  rows = std::min(rows, kGridRows);
  for (int i = 0; i < rows; ++i) {
    const double A = WobbleRowTerm(i);
    GridPoint* row = gridBuffer + i * kGridColumns;
    for (int j = 0; j < kFillColumns; ++j) point(row[j], i, j, A, WobbleColumnTerm(j));
  }
}

}  // namespace

void FillWobbleGrid(int rows, double t) {
  FillGrid(rows, [t](GridPoint& p, int i, int j, double A, double B) {
    p.u = static_cast<int32_t>(kCentre + kTexelsPerGridStep * i +
                               kCentre * std::cos(std::cos(1.7 * t + B + 1) + A - std::sin(A - 0.5 * t)));
    p.v = static_cast<int32_t>(kCentre + kTexelsPerGridStep * j +
                               kCentre * std::cos(B - std::sin(B - 1.3 * t) - std::sin(1.15 * t + A + 2)));
  });
}

void FillNumberGrid(NumberLayer layer, int rows, double t) {
  if (layer == NumberLayer::kFirst) {
    FillGrid(rows, [t](GridPoint& p, int i, int j, double A, double B) {
      p.u = static_cast<int32_t>(kCentre + kTexelsPerGridStep * i +
                                 kCentre * std::cos(std::sin(A - t) + std::cos(2.0 * t + B + 1) + A));
      p.v = static_cast<int32_t>(kCentre + kTexelsPerGridStep * j +
                                 kCentre * std::cos(std::sin(1.5 * t + A + 2) + std::sin(B - t) + B));
    });
    return;
  }
  FillGrid(rows, [t](GridPoint& p, int i, int j, double A, double B) {
    p.u = static_cast<int32_t>(kCentre + kTexelsPerGridStep * i +
                               kCentre * std::cos(std::sin(A + t) + std::cos(2.0 * t + B + 1) + A));
    p.v = static_cast<int32_t>(kCentre + kTexelsPerGridStep * j +
                               kCentre * std::cos(A - std::sin(B - 3.0 * t) - std::cos(1.5 * t + A + 2)));
  });
}
