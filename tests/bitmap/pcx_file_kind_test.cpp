// What the PCX loader must refuse beyond damaged files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "bitmap/bitmap.h"
#include "support/fatal_capture.h"
#include "support/temp_dir.h"

namespace {

// A folder or a device opens like a file: a folder read as empty, a device such as
// /dev/zero made the loader read until memory ran out, and opening a named pipe
// waited for a writer forever.
TEST(PcxFileKind, OnlyAPlainFileIsReadAsAPicture) {
  TempDir dir;
  const std::string folder = dir.File("folder.pcx"), pipe = dir.File("pipe.pcx");
  std::filesystem::create_directory(folder);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  FatalCapture capture;
  for (const std::string& path : {folder, std::string("/dev/zero"), pipe}) {
    EXPECT_EQ(FatalCapture::MessageOf([&] { Bitmap picture(path); }), "[" + path + "]: file not found.");
  }
}

}  // namespace
