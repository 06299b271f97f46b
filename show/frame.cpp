/*
 * Both frame pointers are null until the drawing surface assigns them.
 */
#include "show/frame.h"

FrameBuffer currentFrame = nullptr;
FrameBuffer otherFrame = nullptr;
