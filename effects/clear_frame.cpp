/*
 * Zeroes every pixel of otherFrame, unless the frame is unseen.
 */
#include <cstring>

#include "bitmap/unseen_frame.h"
#include "effects/frame_filter.h"
#include "show/frame.h"

void ClearFrame() {
  if (unseenFrame) return;
  std::memset(otherFrame, 0, sizeof(uint32_t) * kFramePixels);
}
