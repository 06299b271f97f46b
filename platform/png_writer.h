// png_writer.h - a picture in the show's pixel format as an 8-bit RGB PNG file.
//
// For screenshots, exported frames and the asset inspector; the top byte of each
// 0x00RRGGBB pixel is not written. The file appears whole or not at all (an existing
// one is replaced only by a whole new picture; base/whole_file_write.h). Returns false
// when the file cannot be written or the size makes no picture:
//
//   WritePng("frame.png", currentFrame, kFrameWidth, kFrameHeight);
#pragma once

#include <cstdint>
#include <filesystem>

bool WritePng(const std::filesystem::path& path, const uint32_t* pixels, int width, int height);
