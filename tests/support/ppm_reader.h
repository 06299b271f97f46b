// ppm_reader.h - reads what other programs decoded (ImageMagick, netpbm) to compare
// with our own loaders, pixel for pixel.
//
//   Bitmap theirs;
//   ASSERT_TRUE(ReadPpm(dir.File("back.ppm"), theirs));   // after `convert x.pcx -depth 8 back.ppm`
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "bitmap/bitmap.h"

// Reads a binary PPM (P6, maxval 255) as 0x00RRGGBB pixels.
inline bool ReadPpm(const std::string& path, Bitmap& out) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> out.width >> out.height >> maxval;
  in.get();
  if (magic != "P6" || maxval != 255) return false;
  out.pixels.resize(size_t(out.width) * size_t(out.height));
  for (uint32_t& p : out.pixels) {
    unsigned char rgb[3];
    in.read(reinterpret_cast<char*>(rgb), 3);
    p = (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
  }
  return bool(in);
}
