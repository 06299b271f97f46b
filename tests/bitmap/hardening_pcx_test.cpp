// What the PCX loader must refuse beyond damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bitmap/bitmap.h"
#include "support/fatal_capture.h"
#include "support/temp_dir.h"

namespace {

// A folder or a device opens like a file: a folder read as empty, but a device such
// as /dev/zero made the loader read until memory ran out.
TEST(HardeningPcx, OnlyAPlainFileIsReadAsAPicture) {
  TempDir dir;
  const std::string folder = dir.File("folder.pcx");
  std::filesystem::create_directory(folder);
  FatalCapture capture;
  for (const std::string& path : {folder, std::string("/dev/zero")}) {
    EXPECT_EQ(FatalCapture::MessageOf([&] { Bitmap picture(path); }), "[" + path + "]: file not found.");
  }
}

}  // namespace
