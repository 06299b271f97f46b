#include "show/grid_buffer.h"

#include <new>

#include "base/fatal.h"

GridPoint* gridBuffer = nullptr;

void AllocateGridBuffer() {
  if (gridBuffer) return;
  // Zeroed rather than left as it comes: a part that forgets a point then draws
  // texel 0 instead of whatever the heap held.
  gridBuffer = new (std::nothrow) GridPoint[kGridRows * kGridColumns]();
  if (!gridBuffer) Fatal(" not enough memory for the grid buffer ");
}
