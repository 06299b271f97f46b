// frame_filter.h - whole-frame operations the part routines call around drawing.
//
//   ClearFrame();      // otherFrame to black, before a part draws its picture
//   ZoomFeedback();    // after drawing: blend in a 2x magnification of the centre
//
// Both work on currentFrame and otherFrame (show/frame.h), which name the same
// memory: ZoomFeedback reads pixels it has already rewritten in the same pass, and
// that echo is the effect.
#pragma once

void ClearFrame();
void ZoomFeedback();
