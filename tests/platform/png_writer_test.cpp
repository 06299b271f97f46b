/*
 * Checks WritePng by writing buffers of 0x00RRGGBB pixels and reading the file back through
 * libpng's simplified API. A temporary directory made per process before each test, and removed
 * after it, holds every file, so nothing carries over between tests. The tests cover three cases:
 * an odd-width picture that must round-trip with its top byte dropped, arguments and paths that
 * must be refused without leaving a file, and failed writes that must leave earlier files, links
 * and devices as they were.
 */
#include "platform/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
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

// Returns nullopt when libpng cannot open or decode the file. Otherwise the image is converted to
// 8-bit RGB whatever its stored format, so the comparison does not depend on how the writer
// encoded it.
std::optional<ReadBack> ReadPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  // Sized only after the format is set, because PNG_IMAGE_SIZE depends on it: 3 columns by 2 rows
  // of RGB give 18 bytes.
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    return std::nullopt;
  }
  ReadBack back{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  // Packs each byte triple as 0x00RRGGBB, the layout WritePng takes, so results compare directly
  // with the input. The bound stops at the last whole triple.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    back.pixels.push_back((uint32_t{rgb[i]} << 16) | (uint32_t{rgb[i + 1]} << 8) | rgb[i + 2]);
  }
  return back;
}

class PngWriter : public testing::Test {
 protected:
  void SetUp() override {
    // The pid in the name keeps test processes that run at the same time out of each other's
    // directories.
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
  // A missing parent directory makes the write fail, and the writer must not create it.
  EXPECT_FALSE(WritePng(dir_ / "missing" / "x.png", &pixel, 1, 1));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
  // Zero width, negative height and a null buffer are each refused before any file appears.
  EXPECT_FALSE(WritePng(dir_ / "empty.png", &pixel, 0, 1));
  EXPECT_FALSE(WritePng(dir_ / "empty.png", &pixel, 1, -1));
  EXPECT_FALSE(WritePng(dir_ / "empty.png", nullptr, 1, 1));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "empty.png"));
  // A directory in the way is left alone.
  std::filesystem::create_directory(dir_ / "taken.png");
  EXPECT_FALSE(WritePng(dir_ / "taken.png", &pixel, 1, 1));
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "taken.png"));
}

// A failed write leaves what was there: the PNG of an earlier run (the write cut off
// by a file size limit, as by a full disk), a link to a device that takes nothing
// (/dev/full). A device that takes the bytes is written in place, never replaced.
TEST_F(PngWriter, AFailedWriteRemovesOnlyWhatItMade) {
  const std::vector<uint32_t> picture(64 * 64, 0x00123456);
  const std::filesystem::path old = dir_ / "old.png";
  ASSERT_TRUE(WritePng(old, picture.data(), 2, 2));
  const std::optional<ReadBack> before = ReadPng(old);
  ASSERT_TRUE(before);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Ignoring SIGXFSZ turns a write past the limit into a failing call instead of ending the
    // child. The limit is set only in the forked child, so the test process keeps writing freely.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(WritePng(old, picture.data(), 64, 64) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Exit status 1 means WritePng reported the failure. The old 2 by 2 image must still read back
  // unchanged.
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::optional<ReadBack> after = ReadPng(old);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->pixels, before->pixels);

  // Every write to /dev/full fails with ENOSPC, so WritePng must fail and leave the link itself in
  // place rather than a file.
  std::filesystem::create_symlink("/dev/full", dir_ / "full");
  EXPECT_FALSE(WritePng(dir_ / "full", picture.data(), 64, 64));
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "full"));
  std::filesystem::create_symlink("/dev/null", dir_ / "null");
  // /dev/null takes the bytes, so the write succeeds and the link still leads to the character
  // device.
  EXPECT_TRUE(WritePng(dir_ / "null", picture.data(), 64, 64));
  EXPECT_TRUE(std::filesystem::is_character_file(dir_ / "null"));

  std::vector<std::string> names;
  // No temporary or partial file may remain beside the three names made here.
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"full", "null", "old.png"}));
}

}  // namespace
