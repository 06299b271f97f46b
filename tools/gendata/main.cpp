/*
 * Command-line entry: checks for exactly one argument, makes the gfx and 3ds folders under it,
 * then writes pictures, scenes and music there; bad arguments or a folder that cannot be made exit
 * with 255.
 */
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "tools/gendata/gendata.h"

namespace {

void PrintUsage() {
  std::puts(
      "usage: gendata DATA_DIR\n"
      "Writes the show's pictures (gfx/), scenes (3ds/) and music (module.xm)\n"
      "into DATA_DIR, the same bytes on every run.");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage();
    return 0;
  }
  if (argc != 2) {
    PrintUsage();
    return 255;
  }
  const std::filesystem::path dataDir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dataDir / "gfx", error);
  // Runs only if the first folder was made, so error still names the first failure when it is
  // checked below.
  if (!error) std::filesystem::create_directories(dataDir / "3ds", error);
  if (error) {
    std::printf("gendata: cannot create %s: %s\n", dataDir.string().c_str(), error.message().c_str());
    return 255;
  }
  WritePictures(dataDir);
  WriteScenes(dataDir);
  WriteMusic(dataDir);
  return 0;
}
