// blit.h - putting a picture into the 320x240 frame.
//
// All four take the picture, the frame column and row of its top-left pixel (any
// value: the picture is clipped at the frame's edges) and the frame to draw into.
//
//   BlitCopy(background, 0, 0, currentFrame);         // d = s
//   BlitTransparent(sprite, x, y, currentFrame);      // d = s where s is not 0
//   BlitAdd(glow, x, y, currentFrame);                // per channel, saturating at 255
//   BlitSubtract(shade, x, y, currentFrame);          // per channel, floored at 0
//
// Add and subtract leave the frame pixel's top byte alone.
#pragma once

#include <cstdint>

#include "bitmap/bitmap.h"

void BlitCopy(const Bitmap& bitmap, int x, int y, uint32_t* frame);
void BlitTransparent(const Bitmap& bitmap, int x, int y, uint32_t* frame);
void BlitAdd(const Bitmap& bitmap, int x, int y, uint32_t* frame);
void BlitSubtract(const Bitmap& bitmap, int x, int y, uint32_t* frame);
