// pcx_writer.h - writes pictures in the PCX layout the show's loader reads.
//
// Two kinds, both version 5, run-length encoded, 8 bits per plane, every scan line
// padded to an even byte count: 256-colour (one plane of palette indices, then a
// 0x0C marker and the 768-byte palette) and true colour (red, green and blue planes
// one after the other in each scan line). Runs never cross a plane's line.
//
//   IndexedPicture logo(64, 32);              // fill logo.indices and logo.palette
//   WriteFileBytes("data/gfx/logo.pcx", EncodePcxIndexed(logo));   // base/file_bytes.h
//   WriteFileBytes("data/gfx/sky.pcx", EncodePcxTrueColour(skyBitmap));
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "bitmap/bitmap.h"

struct IndexedPicture {
  IndexedPicture() = default;
  IndexedPicture(int32_t w, int32_t h)
      : indices(static_cast<size_t>(w) * static_cast<size_t>(h)), width(w), height(h) {}

  std::vector<uint8_t> indices;           // width * height, row-major from the top row
  std::array<uint32_t, 256> palette{};    // 0x00RRGGBB
  int32_t width = 0;
  int32_t height = 0;
};

// Largest sizes the header can describe; bigger pictures end the program through Fatal.
constexpr int32_t kPcxMaxWidthIndexed = 65534;     // BytesPerLine is 16 bits and even
constexpr int32_t kPcxMaxWidthTrueColour = 21844;  // three planes must fit a 16-bit line
constexpr int32_t kPcxMaxHeight = 65536;           // Ymax is 16 bits

std::vector<uint8_t> EncodePcxIndexed(const IndexedPicture& picture);
std::vector<uint8_t> EncodePcxTrueColour(const Bitmap& picture);

