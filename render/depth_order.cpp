// Depth keys and the far-to-near order of the draw list.
#include <cmath>
#include <utility>

#include "math3d/mode_real.h"
#include "render/clip.h"

namespace {

constexpr double kDepthScale = 100000.0;

}  // namespace

int32_t DepthKey(float depthSum, uint32_t count) {
  const double key = std::floor(ModeFloat(depthSum) / ModeFloat(count) * kDepthScale);
  if (!(key < 2147483647.0)) return INT32_MAX;  // NaN sorts as farthest too
  if (key < -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(key);
}

// A quicksort with the middle entry as pivot. The two parts left after a partition
// are disjoint, so sorting the smaller one first changes nothing in the result and
// keeps the recursion depth logarithmic.
void SortDrawList(ScreenPolygon** drawList, int32_t lo, int32_t hi) {
  while (lo < hi) {
    int32_t i = lo;
    int32_t j = hi;
    const int32_t pivot = drawList[lo + (hi - lo) / 2]->depthKey;
    while (i <= j) {
      while (drawList[i]->depthKey < pivot) ++i;
      while (drawList[j]->depthKey > pivot) --j;
      if (i <= j) {
        std::swap(drawList[i], drawList[j]);
        ++i;
        --j;
      }
    }
    if (j - lo < hi - i) {
      if (lo < j) SortDrawList(drawList, lo, j);
      lo = i;
    } else {
      if (i < hi) SortDrawList(drawList, i, hi);
      hi = j;
    }
  }
}
