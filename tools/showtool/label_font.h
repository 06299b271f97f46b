// label_font.h - short labels drawn into a picture with a tiny built-in font.
//
// Glyphs are 3x5 cells drawn at kLabelScale, so a character takes kLabelAdvance
// pixels across and kLabelHeight down. Letters come out as capitals; characters the
// font lacks are left blank.
//
//   DrawLabel(sheet, 10, 4, "scene3 wire 1/3", 0xE0E0E0);
#pragma once

#include <cstdint>
#include <string_view>

#include "bitmap/bitmap.h"

constexpr int kLabelScale = 2;
constexpr int kLabelAdvance = 4 * kLabelScale;  // three columns and a blank one
constexpr int kLabelHeight = 5 * kLabelScale;

// Draws `text` with its top-left corner at (x, y), clipped at the picture's edges.
void DrawLabel(Bitmap& picture, int x, int y, std::string_view text, uint32_t colour);
