#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

#include "bitmap/bitmap.h"
#include "scenefile/tds_writer.h"
#include "support/temp_dir.h"

namespace {

struct ToolRun {
  int status;
  std::string output;
};

ToolRun RunShowtool(const std::string& arguments) {
  const std::string command = std::string(SHOW_BIN_DIR) + "/showtool " + arguments + " 2>&1";
  ToolRun run{-1, {}};
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// A 3x2 true-colour picture, each scan line stored as three plain bytes per plane.
std::vector<uint8_t> SmallTrueColourPcx() {
  std::vector<uint8_t> file(128, 0);
  file[0] = 10;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  file[8] = 2;   // xmax
  file[10] = 1;  // ymax
  file[65] = 3;
  file[66] = 3;  // bytes per line
  for (int i = 0; i < 18; ++i) file.push_back(uint8_t(10 * i));
  return file;
}

TEST(Showtool, InfoNamesKindSizeAndLineLength) {
  TempDir dir;
  const std::string path = dir.Write("small.pcx", SmallTrueColourPcx());
  const ToolRun run = RunShowtool("info " + path);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("true-colour"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("width         3"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("height        2"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("BytesPerLine  3"), std::string::npos) << run.output;
}

TEST(Showtool, InfoDescribesAScene) {
  TempDir dir;
  TdsScene scene;
  TdsObject triangle;
  triangle.name = "Pyramid";
  triangle.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  triangle.faces = {{0, 1, 2, 0}};
  scene.objects.push_back(triangle);
  const std::string path = dir.File("one.3ds");
  ASSERT_TRUE(WriteTdsScene(path, scene));
  const ToolRun run = RunShowtool("info " + path);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("\"pyramid\": 3 vertices, 1 faces"), std::string::npos) << run.output;
}

TEST(Showtool, ToPngWritesWhatTheLoaderDecoded) {
  TempDir dir;
  const std::string path = dir.Write("small.pcx", SmallTrueColourPcx());
  const std::string png = dir.File("small.png");
  ASSERT_EQ(RunShowtool("topng " + path + " " + png).status, 0);
  // Read the PNG back through ImageMagick as a plain PPM and compare with our loader.
  const std::string ppm = dir.File("back.ppm");
  ASSERT_EQ(std::system(("convert " + png + " -depth 8 " + ppm).c_str()), 0);
  std::FILE* file = std::fopen(ppm.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  int width = 0, height = 0, maxval = 0;
  ASSERT_EQ(std::fscanf(file, "P6 %d %d %d", &width, &height, &maxval), 3);
  std::fgetc(file);
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  ASSERT_EQ(std::fread(rgb.data(), 1, rgb.size(), file), rgb.size());
  std::fclose(file);
  const Bitmap decoded(path);
  ASSERT_EQ(width, decoded.width);
  ASSERT_EQ(height, decoded.height);
  for (size_t i = 0; i < decoded.pixels.size(); ++i) {
    const uint32_t p = (uint32_t(rgb[3 * i]) << 16) | (uint32_t(rgb[3 * i + 1]) << 8) | rgb[3 * i + 2];
    EXPECT_EQ(p, decoded.pixels[i]) << i;
  }
}

TEST(Showtool, FailuresExitWith255AndHelpDocumentsBothCommands) {
  TempDir dir;
  const ToolRun missing = RunShowtool("info " + dir.File("none.pcx"));
  EXPECT_EQ(missing.status, 255);
  EXPECT_EQ(missing.output, "[" + dir.File("none.pcx") + "]: file not found.\n");
  EXPECT_EQ(RunShowtool("").status, 255);
  EXPECT_EQ(RunShowtool("frobnicate x").status, 255);
  EXPECT_EQ(RunShowtool("topng only-one.pcx").status, 255);
  const ToolRun help = RunShowtool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("info FILE.pcx"), std::string::npos);
  EXPECT_NE(help.output.find("topng FILE.pcx OUT.png"), std::string::npos);
  EXPECT_EQ(RunShowtool("topng --help").status, 0);
}

}  // namespace
