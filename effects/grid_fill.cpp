// The formulas that move the warp grid from frame to frame.
//
// Each coordinate is 127.5 + 8 x (grid step) + 127.5 cos(inner), where the inner sum
// is built from terms that depend on the grid row alone or the grid column alone.
// Those are computed once per row and per column, which leaves one cosine per
// coordinate per point; the sums are formed in the same order, so the values are the
// same as evaluating every term at every point.
#include <algorithm>
#include <cmath>

#include "bitmap/unseen_frame.h"
#include "effects/grid_warp.h"
#include "math3d/mode_real.h"

namespace {

constexpr int kFillColumns = 41;   // 40 cells across the frame
constexpr double kCentre = 127.5;  // half the texture: every wobble swings about it
constexpr double kTexelsPerGridStep = 8.0;

// Terms of one grid row (first and second) and of one grid column.
struct Terms {
  ModeDouble first[kGridRows];
  ModeDouble second[kGridRows];
  ModeDouble A[kGridRows];
  ModeDouble columnFirst[kFillColumns];
  ModeDouble columnSecond[kFillColumns];
  ModeDouble B[kFillColumns];
};

int32_t Coordinate(int gridStep, ModeDouble inner) {
  const ModeDouble coordinate = kCentre + kTexelsPerGridStep * ModeDouble(gridStep) + kCentre * Cos(inner);
  return static_cast<int32_t>(double{coordinate});
}

// Fills rows 0 to rows-1: rowTerms(A, &first, &second), columnTerms(B, &first, &second),
// then point(p, i, j, terms).
template <typename RowTerms, typename ColumnTerms, typename Point>
void FillGrid(int rows, RowTerms rowTerms, ColumnTerms columnTerms, Point point) {
  // The grid is read only by the warps of the same frame.
  if (unseenFrame) return;
  rows = std::clamp(rows, 0, kGridRows);
  Terms terms;
  for (int i = 0; i < rows; ++i) {
    terms.A[i] = WobbleRowTerm(i);
    rowTerms(terms.A[i], terms.first[i], terms.second[i]);
  }
  for (int j = 0; j < kFillColumns; ++j) {
    terms.B[j] = WobbleColumnTerm(j);
    columnTerms(terms.B[j], terms.columnFirst[j], terms.columnSecond[j]);
  }
  for (int i = 0; i < rows; ++i) {
    GridPoint* row = gridBuffer + i * kGridColumns;
    for (int j = 0; j < kFillColumns; ++j) point(row[j], i, j, terms);
  }
}

}  // namespace

// u = 127.5 + 8i + 127.5 cos(cos(1.7t + B + 1) + A - sin(A - 0.5t))
// v = 127.5 + 8j + 127.5 cos(B - sin(B - 1.3t) - sin(1.15t + A + 2))
void FillWobbleGrid(int rows, ModeDouble t) {
  FillGrid(
      rows,
      [t](ModeDouble A, ModeDouble& first, ModeDouble& second) {
        first = Sin(A - 0.5 * t);
        second = Sin(1.15 * t + A + 2.0);
      },
      [t](ModeDouble B, ModeDouble& first, ModeDouble& second) {
        first = Cos(1.7 * t + B + 1.0);
        second = Sin(B - 1.3 * t);
      },
      [](GridPoint& p, int i, int j, const Terms& k) {
        p.u = Coordinate(i, k.columnFirst[j] + k.A[i] - k.first[i]);
        p.v = Coordinate(j, k.B[j] - k.columnSecond[j] - k.second[i]);
      });
}

void FillNumberGrid(NumberLayer layer, int rows, ModeDouble t) {
  if (layer == NumberLayer::kFirst) {
    // u = 127.5 + 8i + 127.5 cos(sin(A - t) + cos(2t + B + 1) + A)
    // v = 127.5 + 8j + 127.5 cos(sin(1.5t + A + 2) + sin(B - t) + B)
    FillGrid(
        rows,
        [t](ModeDouble A, ModeDouble& first, ModeDouble& second) {
          first = Sin(A - t);
          second = Sin(1.5 * t + A + 2.0);
        },
        [t](ModeDouble B, ModeDouble& first, ModeDouble& second) {
          first = Cos(2.0 * t + B + 1.0);
          second = Sin(B - t);
        },
        [](GridPoint& p, int i, int j, const Terms& k) {
          p.u = Coordinate(i, k.first[i] + k.columnFirst[j] + k.A[i]);
          p.v = Coordinate(j, k.second[i] + k.columnSecond[j] + k.B[j]);
        });
    return;
  }
  // u = 127.5 + 8i + 127.5 cos(sin(A + t) + cos(2t + B + 1) + A)
  // v = 127.5 + 8j + 127.5 cos(A - sin(B - 3t) - cos(1.5t + A + 2))
  FillGrid(
      rows,
      [t](ModeDouble A, ModeDouble& first, ModeDouble& second) {
        first = Sin(A + t);
        second = Cos(1.5 * t + A + 2.0);
      },
      [t](ModeDouble B, ModeDouble& first, ModeDouble& second) {
        first = Cos(2.0 * t + B + 1.0);
        second = Sin(B - 3.0 * t);
      },
      [](GridPoint& p, int i, int j, const Terms& k) {
        p.u = Coordinate(i, k.first[i] + k.columnFirst[j] + k.A[i]);
        p.v = Coordinate(j, k.A[i] - k.columnSecond[j] - k.second[i]);
      });
}
