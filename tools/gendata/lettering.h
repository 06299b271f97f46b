// lettering.h - the show's lettering: DejaVu through FreeType, antialiased, with glow.
//
// Lower-case, generous letter spacing, short lines. A text becomes a coverage mask
// whose row `baseline` is the base line; DrawGlowingText paints a soft amber (or any)
// glow under the letters, the glow being a blurred copy of them:
//
//   TextStyle title{Font::kSansBold, 40, 6};
//   DrawGlowingText(canvas, "above the lake", title, 20, 120, kTitleGlow);
//   int w = TextWidth("code", title);
#pragma once

#include <string_view>

#include "tools/gendata/picture_canvas.h"

namespace art {

enum class Font { kSans, kSansBold, kCondensed, kCondensedBold, kSansLight, kSerifItalic };

struct TextStyle {
  Font font = Font::kSansBold;
  float size = 24;     // pixels per em
  float spacing = 0;   // extra pixels after every letter
};

struct Lettering {
  Mask mask{0, 0};
  int baseline = 0;    // mask row of the base line
};

// Coverage of the text (UTF-8), tight around the line box, no glow room.
Lettering RenderText(std::string_view text, const TextStyle& style);
int TextWidth(std::string_view text, const TextStyle& style);
// The style made smaller, if need be, so the text is at most maxWidth wide.
TextStyle FitWidth(std::string_view text, TextStyle style, int maxWidth);

struct GlowStyle {
  Rgb ink;             // the letters
  Rgb glow;            // added under and around them
  float radius = 4;    // of the blur, pixels
  float strength = 1;  // glow brightness
};

// Paints the text with its left end at x and its base line at y.
void DrawGlowingText(Canvas& canvas, std::string_view text, const TextStyle& style, int x, int y,
                     const GlowStyle& glow);
// The same, centred on column centreX.
void DrawGlowingTextCentred(Canvas& canvas, std::string_view text, const TextStyle& style, int centreX,
                            int y, const GlowStyle& glow);

}  // namespace art
