// picture_compare.h - a drawn picture against a reference PNG, exactly.
//
// On a difference the test fails with the count and the first differing pixel, and
// writes the picture it got and the one it expected side by side as PNG files, named
// in the message, so the failure can be looked at. SHOW_TEST_PICTURES names a folder
// that receives every picture drawn (point it at the references to renew them).
//
//   EXPECT_TRUE(SamePicture(frame, kFrameWidth, kFrameHeight, fixtures / "render" / "envmapped.png"));
//
// The reference stores 8:8:8; the top byte of every pixel must be 0 to match.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, row-major
};

inline std::optional<Picture> ReadPngPicture(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Picture picture{int(image.width), int(image.height), {}};
  picture.pixels.resize(size_t(image.width) * image.height);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    picture.pixels[i] = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
  }
  return picture;
}

inline bool WritePngPicture(const std::filesystem::path& path, const std::vector<uint32_t>& pixels, int width,
                            int height) {
  std::vector<uint8_t> rgb;
  rgb.reserve(pixels.size() * 3);
  for (uint32_t pixel : pixels) {
    rgb.push_back(uint8_t(pixel >> 16));
    rgb.push_back(uint8_t(pixel >> 8));
    rgb.push_back(uint8_t(pixel));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) != 0;
  png_image_free(&image);
  return written;
}

inline ::testing::AssertionResult SamePicture(const std::vector<uint32_t>& got, int width, int height,
                                              const std::filesystem::path& reference) {
  const std::string name = reference.stem().string();
  if (const char* folder = std::getenv("SHOW_TEST_PICTURES")) {
    WritePngPicture(std::filesystem::path(folder) / (name + ".png"), got, width, height);
  }
  const std::optional<Picture> expected = ReadPngPicture(reference);
  if (!expected) return ::testing::AssertionFailure() << "cannot read the reference " << reference;

  std::ostringstream difference;
  if (expected->width != width || expected->height != height) {
    difference << "the reference is " << expected->width << "x" << expected->height << ", the picture " << width
               << "x" << height;
  } else {
    size_t differing = 0, first = 0;
    for (size_t i = got.size(); i-- > 0;) {
      if (got[i] != expected->pixels[i]) {
        ++differing;
        first = i;
      }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    difference << differing << " pixels differ, the first at column " << first % width << " row " << first / width
               << std::hex << ": 0x" << got[first] << " where 0x" << expected->pixels[first] << " was expected";
  }
  const std::filesystem::path folder = std::filesystem::absolute("picture_failures");
  std::filesystem::create_directories(folder);
  const std::filesystem::path gotPath = folder / (name + ".got.png"), expectedPath = folder / (name + ".expected.png");
  WritePngPicture(gotPath, got, width, height);
  WritePngPicture(expectedPath, expected->pixels, expected->width, expected->height);
  return ::testing::AssertionFailure() << name << ": " << difference.str() << "; see " << gotPath << " and "
                                       << expectedPath;
}
