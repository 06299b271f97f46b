// frame_size.h - the size of the one picture everything is drawn into.
//
// 320x240 pixels of 0x00RRGGBB, row-major from the top row, no gap between rows.
// Blits clip to it, the rasterisers and warps step rows by its width, and the
// display shows a surface of exactly this size.
//
//   uint32_t* pixel = frame + row * kFrameWidth + column;
#pragma once

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;
constexpr int kFramePixels = kFrameWidth * kFrameHeight;
