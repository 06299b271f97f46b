// bitmap.h - a picture in the show's pixel format.
//
// Pixels are 0x00RRGGBB, row-major from the top row, `width` per row with nothing
// between rows. Pictures are loaded once at start-up from PCX files and never freed:
//
//   Bitmap zigzag("data\\gfx\\zigzag.pcx");   // or ends the show with a message
//   BlitCopy(zigzag, 0, 0, currentFrame);
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct Bitmap {
  Bitmap() = default;
  Bitmap(int32_t width, int32_t height);  // all black

  // Loads a PCX picture (256-colour or 24-bit); a file it cannot read ends the
  // program with "[" + name + "]: ..." and exit status 255.
  explicit Bitmap(std::string_view name);

  std::vector<uint32_t> pixels;
  int32_t width = 0;
  int32_t height = 0;
};
