// frame.h - the one 320x240 frame everything is drawn into.
//
// Pixels are 0x00RRGGBB, row-major from the top row, 320 per row with no gap. The
// drawing surface owns the memory; currentFrame and otherFrame both name it for the
// whole show. Parts draw into currentFrame and read "the previous picture" from
// otherFrame, which is the same memory as it is at the moment of reading: the
// echo and zoom effects are made of exactly that read-after-write behaviour.
#pragma once

#include <cstdint>

#include "bitmap/frame_size.h"

using FrameBuffer = uint32_t*;

extern FrameBuffer currentFrame;
extern FrameBuffer otherFrame;
