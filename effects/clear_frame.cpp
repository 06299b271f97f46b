#include <cstring>

#include "effects/frame_filter.h"
#include "show/frame.h"

void ClearFrame() { std::memset(otherFrame, 0, sizeof(uint32_t) * kFramePixels); }
