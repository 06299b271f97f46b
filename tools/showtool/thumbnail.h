// thumbnail.h - a picture scaled by a whole factor to fit a box of the contact sheet.
//
// A picture larger than the box shrinks by the smallest whole factor that fits it, each
// thumbnail pixel the average of the block it covers; a smaller one grows by the
// largest whole factor that fits (at most kMaxMagnification), pixels repeated. The
// result is centred in the box.
//
//   DrawThumbnail(Bitmap("data\\gfx\\zigzag.pcx"), sheet, {10, 20, 160, 120});
#pragma once

#include "bitmap/bitmap.h"

constexpr int kMaxMagnification = 8;

struct SheetBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The box must lie inside the sheet.
void DrawThumbnail(const Bitmap& picture, Bitmap& sheet, const SheetBox& box);
