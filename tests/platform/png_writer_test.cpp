#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

struct ReadBack {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

std::optional<ReadBack> ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    return std::nullopt;
  }
  ReadBack back{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    back.pixels.push_back((uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2]);
  }
  return back;
}

class PngWriter : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("png_writer_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;
};

TEST_F(PngWriter, RoundTripsEveryChannelAndDropsTheTopByte) {
  // Three columns, two rows: an odd width catches a wrong row stride.
  const std::vector<uint32_t> picture = {0x00FF0000, 0x0000FF00, 0x000000FF,
                                         0xAB123456, 0x00000000, 0x00FFFFFF};
  std::filesystem::path file = dir_ / "small.png";
  ASSERT_TRUE(WritePng(file, picture.data(), 3, 2));

  std::optional<ReadBack> back = ReadPng(file);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->width, 3);
  EXPECT_EQ(back->height, 2);
  const std::vector<uint32_t> expected = {0x00FF0000, 0x0000FF00, 0x000000FF,
                                          0x00123456, 0x00000000, 0x00FFFFFF};
  EXPECT_EQ(back->pixels, expected);
}

TEST_F(PngWriter, RefusesWhatItCannotWrite) {
  const uint32_t pixel = 0;
  EXPECT_FALSE(WritePng(dir_ / "missing" / "x.png", &pixel, 1, 1));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
  EXPECT_FALSE(WritePng(dir_ / "empty.png", &pixel, 0, 1));
  EXPECT_FALSE(WritePng(dir_ / "empty.png", &pixel, 1, -1));
  EXPECT_FALSE(WritePng(dir_ / "empty.png", nullptr, 1, 1));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.png"));
  // A directory in the way is left alone.
  std::filesystem::create_directory(dir_ / "taken.png");
  EXPECT_FALSE(WritePng(dir_ / "taken.png", &pixel, 1, 1));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "taken.png"));
}

}  // namespace
