/*
 * Draws UTF-8 text with FreeType from a set of DejaVu faces, either as a float coverage mask or
 * painted onto a Canvas with an optional blurred halo. Faces are opened lazily by a single Fonts
 * object and shared, and Sized sets the pixel size on the shared face before every measurement or
 * render, so each call resets it. TextWidth and FitWidth measure through Advance, RenderText
 * rasterises glyph by glyph into a mask widened by a margin, and DrawGlowingText recomputes that
 * same margin so the pen origin lands at the given x and the baseline at y.
 */
#include "tools/gendata/lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/fatal.h"

namespace art {

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
constexpr std::array<const char*, 6> kFontFiles = {
    "DejaVuSans.ttf",          "DejaVuSans-Bold.ttf",        "DejaVuSansCondensed.ttf",
    "DejaVuSansCondensed-Bold.ttf", "DejaVuSans-ExtraLight.ttf", "DejaVuSerif-Italic.ttf"};
// One pixel is 64 subpixels in 26.6 fixed point.
constexpr float kSubpixels = 64.0f;  // FreeType's 26.6 fixed point

// The library and faces live for the whole generator run.
class Fonts {
 public:
  Fonts() {
    if (FT_Init_FreeType(&library_) != 0) Fatal(" gendata: FreeType does not start");
  }
  FT_Face Face(Font font) {
    // faces_ starts as all null pointers, so a null entry means not yet opened; a failed open
    // stops the run through Fatal.
    FT_Face& face = faces_[static_cast<size_t>(font)];
    if (face) return face;
    const std::string path = std::string(kFontFolder) + kFontFiles[static_cast<size_t>(font)];
    if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) {
      Fatal(" gendata: cannot open the font " + path + " (Debian package fonts-dejavu-core)");
    }
    return face;
  }

 private:
  FT_Library library_ = nullptr;
  std::array<FT_Face, kFontFiles.size()> faces_{};
};

Fonts& TheFonts() {
  // Created on first use and kept for the rest of the run.
  static Fonts fonts;
  return fonts;
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the count of continuation bytes, and 0x3F >> extra keeps its
    // payload bits; the bytes C3 A9 decode as (0x03 << 6) | 0x29 = U+00E9.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    ++i;
    // A sequence cut short at the end of the text yields whatever bits were read.
    for (; extra > 0 && i < text.size(); --extra, ++i) code = (code << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    out.push_back(code);
  }
  return out;
}

FT_Face Sized(const TextStyle& style) {
  FT_Face face = TheFonts().Face(style.font);
  // At 72 dpi points equal pixels, so style.size is in pixels; a size of 12.5 is passed as 800 in
  // 26.6 units.
  FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(style.size * kSubpixels)), 72, 72);
  return face;
}

// Pen advance of the whole line in pixels, spacing included (none after the last letter).
float Advance(FT_Face face, const std::vector<char32_t>& codes, const TextStyle& style) {
  float pen = 0;
  for (size_t i = 0; i < codes.size(); ++i) {
    // A glyph that fails to load is skipped and adds neither its advance nor spacing.
    if (FT_Load_Char(face, codes[i], FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) continue;
    pen += static_cast<float>(face->glyph->advance.x) / kSubpixels;
    if (i + 1 < codes.size()) pen += style.spacing;
  }
  return pen;
}

}  // namespace

int TextWidth(std::string_view text, const TextStyle& style) {
  return static_cast<int>(std::ceil(Advance(Sized(style), DecodeUtf8(text), style)));
}

TextStyle FitWidth(std::string_view text, TextStyle style, int maxWidth) {
  // Spacing is part of the look: shrink the letters, then nudge down until it fits.
  const int width = TextWidth(text, style);
  if (width <= maxWidth) return style;
  // The first guess scales the size by the width ratio (400 px into 300 px multiplies it by 0.75),
  // and the loop then steps down by 0.25 until the text fits or the size reaches 1.
  style.size *= static_cast<float>(maxWidth) / static_cast<float>(width);
  while (style.size > 1 && TextWidth(text, style) > maxWidth) style.size -= 0.25f;
  return style;
}

Lettering RenderText(std::string_view text, const TextStyle& style) {
  FT_Face face = Sized(style);
  const std::vector<char32_t> codes = DecodeUtf8(text);
  const int ascender = static_cast<int>(std::ceil(static_cast<float>(face->size->metrics.ascender) / kSubpixels));
  // Ascender and descender are rounded up to whole pixels, and their sum is the mask height.
  const int descender = static_cast<int>(std::ceil(-static_cast<float>(face->size->metrics.descender) / kSubpixels));
  // A little room either side: italics and bold overhang their advance.
  const int margin = static_cast<int>(std::ceil(style.size * 0.15f));
  Lettering out;
  // Width is the measured advance plus a margin on each side.
  out.mask = Mask(static_cast<int>(std::ceil(Advance(face, codes, style))) + 2 * margin, ascender + descender);
  out.baseline = ascender;
  float pen = static_cast<float>(margin);
  for (char32_t code : codes) {
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
    const FT_GlyphSlot glyph = face->glyph;
    const FT_Bitmap& bitmap = glyph->bitmap;
    const int left = static_cast<int>(std::lround(pen)) + glyph->bitmap_left;
    // bitmap_top counts up from the baseline, so it is subtracted to get the mask row.
    const int top = out.baseline - glyph->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
      const int y = top + static_cast<int>(row);
      if (y < 0 || y >= out.mask.height) continue;
      for (unsigned column = 0; column < bitmap.width; ++column) {
        const int x = left + static_cast<int>(column);
        if (x < 0 || x >= out.mask.width) continue;
        const float coverage = static_cast<float>(bitmap.buffer[row * bitmap.pitch + column]) / 255.0f;
        // Overlapping glyphs add their coverage, clamped at 1.
        out.mask.at(x, y) = std::min(1.0f, out.mask.at(x, y) + coverage);
      }
    }
    pen += static_cast<float>(glyph->advance.x) / kSubpixels + style.spacing;
  }
  return out;
}

void DrawGlowingText(Canvas& canvas, std::string_view text, const TextStyle& style, int x, int y,
                     const GlowStyle& glow) {
  const Lettering letters = RenderText(text, style);
  const int margin = static_cast<int>(std::ceil(style.size * 0.15f));
  // Three blur radii of padding let the halo spread without being clipped at the mask edge.
  const int pad = static_cast<int>(std::ceil(glow.radius * 3));
  if (glow.strength > 0) {
    const Mask halo = Blur(Pad(letters.mask, pad), glow.radius);
    // The halo is painted additively before the ink, so the letters sit on top of their glow.
    Paint(canvas, halo, x - margin - pad, y - letters.baseline - pad, glow.glow, Blend::kAdd, glow.strength);
  }
  Paint(canvas, letters.mask, x - margin, y - letters.baseline, glow.ink);
}

void DrawGlowingTextCentred(Canvas& canvas, std::string_view text, const TextStyle& style, int centreX,
                            int y, const GlowStyle& glow) {
  // Halving the measured width with integer division places the text within half a pixel of
  // centre.
  DrawGlowingText(canvas, text, style, centreX - TextWidth(text, style) / 2, y, glow);
}

}  // namespace art
