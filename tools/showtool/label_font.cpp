/*
 * Draws text into a Bitmap with a 3x5 font. DrawLabel looks up each character's glyph through
 * GlyphOf and paints a kLabelScale square for every set bit with FillBlock, which clips each pixel
 * against the picture. Both cases of a letter share one glyph, and characters without a glyph get
 * an all-zero one, so they only move the pen.
 */
#include "tools/showtool/label_font.h"

#include <array>

namespace {

// Five rows of three bits each, the left column in the highest bit.
using Glyph = std::array<uint8_t, 5>;

// Indexed by c - 'a' (or c - 'A'), so the order of entries must follow the alphabet.
constexpr Glyph kLetters[26] = {{2, 5, 7, 5, 5}, {6, 5, 6, 5, 6}, {3, 4, 4, 4, 3}, {6, 5, 5, 5, 6}, {7, 4, 6, 4, 7},
                                {7, 4, 6, 4, 4}, {3, 4, 5, 5, 3}, {5, 5, 7, 5, 5}, {7, 2, 2, 2, 7}, {1, 1, 1, 5, 2},
                                {5, 5, 6, 5, 5}, {4, 4, 4, 4, 7}, {5, 7, 7, 5, 5}, {6, 5, 5, 5, 5}, {2, 5, 5, 5, 2},
                                {6, 5, 6, 4, 4}, {2, 5, 5, 6, 3}, {6, 5, 6, 5, 5}, {3, 4, 2, 1, 6}, {7, 2, 2, 2, 2},
                                {5, 5, 5, 5, 7}, {5, 5, 5, 5, 2}, {5, 5, 7, 7, 5}, {5, 5, 2, 5, 5}, {5, 5, 2, 2, 2},
                                {7, 1, 2, 4, 7}};
// Indexed by c - '0'.
constexpr Glyph kDigits[10] = {{7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {6, 1, 2, 4, 7}, {6, 1, 2, 1, 6}, {5, 5, 7, 1, 1},
                               {7, 4, 6, 1, 6}, {3, 4, 6, 5, 2}, {7, 1, 2, 2, 2}, {2, 5, 2, 5, 2}, {2, 5, 3, 1, 6}};
constexpr Glyph kSlash = {1, 1, 2, 4, 4};
constexpr Glyph kDot = {0, 0, 0, 0, 2};
constexpr Glyph kDash = {0, 0, 7, 0, 0};
constexpr Glyph kColon = {0, 2, 0, 2, 0};
constexpr Glyph kBlank = {0, 0, 0, 0, 0};

// Returns a reference into the constant tables, so the caller may hold it while drawing.
const Glyph& GlyphOf(char c) {
  if (c >= 'a' && c <= 'z') return kLetters[c - 'a'];
  if (c >= 'A' && c <= 'Z') return kLetters[c - 'A'];
  if (c >= '0' && c <= '9') return kDigits[c - '0'];
  switch (c) {
    case '/': return kSlash;
    case '.': return kDot;
    case '-': return kDash;
    case ':': return kColon;
    default: return kBlank;
  }
}

// Each pixel is tested on its own, so a block hanging off any edge, even at negative x or y, still
// draws its visible part.
void FillBlock(Bitmap& picture, int x, int y, uint32_t colour) {
  for (int dy = 0; dy < kLabelScale; ++dy) {
    const int row = y + dy;
    if (row < 0 || row >= picture.height) continue;
    for (int dx = 0; dx < kLabelScale; ++dx) {
      const int column = x + dx;
      if (column < 0 || column >= picture.width) continue;
      picture.pixels[size_t(row) * size_t(picture.width) + size_t(column)] = colour;
    }
  }
}

}  // namespace

void DrawLabel(Bitmap& picture, int x, int y, std::string_view text, uint32_t colour) {
  for (char c : text) {
    const Glyph& glyph = GlyphOf(c);
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 3; ++column) {
        // 4 >> column tests bit 2 for the left column and bit 0 for the right; a row value of 5
        // lights columns 0 and 2.
        if (glyph[size_t(row)] & (4 >> column))
          FillBlock(picture, x + column * kLabelScale, y + row * kLabelScale, colour);
      }
    }
    // Blank glyphs advance too, so a space leaves an 8-pixel gap.
    x += kLabelAdvance;
  }
}
