/*
 * Runs the built showtool program as a child process and checks its exit status and merged output
 * for the info, topng, sheet and --help commands. Inputs are built on the fly. PCX pictures are
 * assembled byte by byte and scenes are written with WriteTdsScene. WriteDataFolder lays out a
 * full gfx/ and 3ds/ data folder in a TempDir for the sheet command. PNG results are turned back
 * into raw pixels by ReadPng through ImageMagick, so pixel checks compare packed 0xRRGGBB values
 * from Ppm::At. Every failure case here expects exit status 255 and a message naming the file.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bitmap/bitmap.h"
#include "scenefile/tds_writer.h"
#include "support/temp_dir.h"

namespace {

// Result of one run: the exit code, or -1 if the pipe could not be opened or the program did not
// exit normally, plus everything it printed.
struct ToolRun {
  int status;
  std::string output;
};

// Standard error is redirected into the pipe, so output holds both streams. Output is read in
// 4096-byte chunks until fread returns 0. pclose returns a wait status, which WIFEXITED and
// WEXITSTATUS turn into 0 to 255, or -1.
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
  // A 128-byte header, zero except for the fields set below; pixel data follows it directly.
  std::vector<uint8_t> file(128, 0);
  file[0] = 10;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  // Extents are stored as the last index, so 2 and 1 give the 3x2 size the info test expects.
  file[8] = 2;   // xmax
  file[10] = 1;  // ymax
  file[65] = 3;
  file[66] = 3;  // bytes per line
  // Adds 18 bytes, which is 2 lines x 3 planes x 3 bytes, with values 0, 10, ... 170. All stay
  // below 0xC0, so each is stored plainly, as in PlainPcx.
  for (int i = 0; i < 18; ++i) file.push_back(uint8_t(10 * i));
  return file;
}

// A true-colour picture of one colour, every byte stored plainly (all below 0xC0).
std::vector<uint8_t> PlainPcx(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  std::vector<uint8_t> file(128, 0);
  file[0] = 10;
  file[1] = 5;
  file[2] = 1;
  file[3] = 8;
  // Extents are little-endian 16-bit values split into low and high bytes. For width 256, xmax 255
  // becomes 0xFF, 0x00 and bytes per line becomes 0x00, 0x01.
  file[8] = uint8_t(width - 1);  // xmax
  file[9] = uint8_t((width - 1) >> 8);
  file[10] = uint8_t(height - 1);  // ymax
  file[11] = uint8_t((height - 1) >> 8);
  file[65] = 3;
  file[66] = uint8_t(width);  // bytes per line
  file[67] = uint8_t(width >> 8);
  // Each scan line holds the red plane, then green, then blue, each width bytes long. The colour
  // arguments must stay below 0xC0 to be stored plainly.
  for (int y = 0; y < height; ++y) {
    for (uint8_t value : {red, green, blue}) file.insert(file.end(), size_t(width), value);
  }
  return file;
}

// The 28 picture names the sheet command reads from gfx/; WriteDataFolder writes one .pcx for
// each.
constexpr const char* kPictureNames[] = {
    "scroll1", "scroll2", "scroll3",  "scroll4", "scroll5", "zigzag",   "bridge",   "house",    "collapse", "ammount",
    "quelb",   "pilz1",   "tiv",      "freak",   "numbers", "numbers2", "credubo1", "credubo2", "credjol1", "credjol2",
    "credvk1", "credvk2", "texture1", "part1",   "part2",   "envmap",   "envmap2",  "envmap3"};

// A camera looking down the z axis at a tetrahedron around the origin.
TdsScene Tetrahedron(uint32_t lastFrame) {
  TdsScene scene;
  TdsObject shape;
  shape.name = "Shape";
  shape.vertices = {{-40, -30, 0}, {40, -30, 0}, {0, 40, 0}, {0, 0, -30}};
  shape.faces = {{0, 1, 2, 0}, {0, 3, 1, 0}, {1, 3, 2, 0}, {2, 3, 0, 0}};
  scene.objects.push_back(shape);
  scene.camera.position = {0, 0, -200};
  // The camera flies out to (20, 10, -190) at the middle key and back again. For lastFrame 30 the
  // keys sit at 0, 15 and 30; for 0xFFFFFFF0 the middle key is 0x7FFFFFF8.
  scene.camera.positionTrack.keys = {{0, {0, 0, -200}}, {lastFrame / 2, {20, 10, -190}}, {lastFrame, {0, 0, -200}}};
  scene.lastFrame = lastFrame;
  return scene;
}

// gfx/ with every picture (3x2, zigzag red, the environment maps 256x256 grey) and
// 3ds/ with nine copies of the tetrahedron, scene9's flight lasting `lastFrame9` frames.
void WriteDataFolder(const TempDir& dir, uint32_t lastFrame9 = 30) {
  std::filesystem::create_directories(dir.Path() / "gfx");
  std::filesystem::create_directories(dir.Path() / "3ds");
  for (const std::string name : kPictureNames) {
    // Names starting with envmap get 256x256 grey. zigzag gets 0xB0, 0x10, 0x40, which the sheet
    // test reads back as 0xB01040. Every other picture is 3x2 of 0x404040.
    const bool map = name.starts_with("envmap");
    const bool red = name == "zigzag";
    dir.Write("gfx/" + name + ".pcx",
              map ? PlainPcx(256, 256, 0x80, 0x80, 0x80) : PlainPcx(3, 2, red ? 0xB0 : 0x40, red ? 0x10 : 0x40, 0x40));
  }
  for (int k = 1; k <= 9; ++k) {
    const std::string file = dir.File("3ds/scene" + std::to_string(k) + ".3ds");
    // Only scene9 uses the caller's flight length. An ASSERT failure here returns from this helper
    // only, not from the calling test.
    ASSERT_TRUE(WriteTdsScene(file, Tetrahedron(k == 9 ? lastFrame9 : 30)));
  }
}

struct Ppm {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    // Packs a pixel as 0xRRGGBB from row-major RGB bytes. For example, (1, 0) in a 3-wide image
    // reads bytes 3 to 5.
    const size_t i = 3 * (size_t(y) * size_t(width) + size_t(x));
    return uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
  }
};

// Reads a PNG back through ImageMagick as a plain PPM.
Ppm ReadPng(const TempDir& dir, const std::string& png) {
  Ppm image;
  const std::string ppm = dir.File("back.ppm");
  // Any failure returns width and height 0 with empty rgb, which the callers' size assertions then
  // catch.
  if (std::system(("convert " + png + " -depth 8 " + ppm).c_str()) != 0) return image;
  std::FILE* file = std::fopen(ppm.c_str(), "rb");
  if (!file) return image;
  int maxval = 0;
  if (std::fscanf(file, "P6 %d %d %d", &image.width, &image.height, &maxval) == 3) {
    // Skips the single whitespace byte after maxval, so the next read starts at the first pixel.
    std::fgetc(file);
    image.rgb.resize(size_t(image.width) * size_t(image.height) * 3);
    // Shrinks rgb to the bytes actually read, so a truncated file shows up as a size mismatch.
    image.rgb.resize(std::fread(image.rgb.data(), 1, image.rgb.size(), file));
  }
  std::fclose(file);
  return image;
}

TEST(Showtool, InfoNamesKindSizeAndLineLength) {
  TempDir dir;
  const std::string path = dir.Write("small.pcx", SmallTrueColourPcx());
  const ToolRun run = RunShowtool("info " + path);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("true-colour"), std::string::npos) << run.output;
  // The labels are matched with their exact padding, so a change to the spacing of info's columns
  // fails here.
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
  // The object is written as Pyramid, but the test expects the lowercase name in the output.
  EXPECT_NE(run.output.find("\"pyramid\": 3 vertices, 1 faces"), std::string::npos) << run.output;
}

TEST(Showtool, ToPngWritesWhatTheLoaderDecoded) {
  TempDir dir;
  const std::string path = dir.Write("small.pcx", SmallTrueColourPcx());
  const std::string png = dir.File("small.png");
  ASSERT_EQ(RunShowtool("topng " + path + " " + png).status, 0);
  const Ppm back = ReadPng(dir, png);
  // The reference is the Bitmap loader, so this checks that topng writes exactly the pixels it
  // decodes.
  const Bitmap decoded(path);
  ASSERT_EQ(back.width, decoded.width);
  ASSERT_EQ(back.height, decoded.height);
  // Together with the width and height checks, this keeps every At call below inside rgb.
  ASSERT_EQ(back.rgb.size(), decoded.pixels.size() * 3);
  for (int y = 0; y < back.height; ++y) {
    for (int x = 0; x < back.width; ++x) {
      EXPECT_EQ(back.At(x, y), decoded.pixels[size_t(y * back.width + x)]) << x << "," << y;
    }
  }
}

TEST(ShowtoolSheet, DrawsEveryPictureAndSceneOnASheetOfFixedSize) {
  TempDir dir;
  WriteDataFolder(dir);
  const std::string png = dir.File("sheet.png");
  const ToolRun run = RunShowtool("sheet " + dir.Path().string() + " " + png);
  ASSERT_EQ(run.status, 0) << run.output;
  const Ppm sheet = ReadPng(dir, png);
  // The sheet size is fixed regardless of the picture sizes in the folder.
  ASSERT_EQ(sheet.width, 2040);
  ASSERT_EQ(sheet.height, 2952);
  ASSERT_EQ(sheet.rgb.size(), size_t(2040) * 2952 * 3);
  // zigzag is the first box of the small-picture grid (column 3, row 2), grown to fill it.
  EXPECT_EQ(sheet.At(515 + 80, 144 + 15 + 60), 0xB01040u);
  // scene3's fourth view (column 3 of its row) is its wireframe, drawn in white.
  const int left = 3 * 340 + 10, top = 4 * 144 + 2 * 264 + 15;
  // Counts pure white pixels in the 320x240 box whose corner is (1030, 1119), that is 3*340+10 and
  // 576+528+15. More than 100 means lines were drawn there.
  int white = 0;
  for (int y = top; y < top + 240; ++y) {
    for (int x = left; x < left + 320; ++x) white += sheet.At(x, y) == 0xFFFFFF;
  }
  EXPECT_GT(white, 100);
}

TEST(ShowtoolSheet, AFlightOfBillionsOfFramesIsCutShort) {
  TempDir dir;
  // Only scene9 gets the huge flight; the tool must still finish with status 0.
  WriteDataFolder(dir, 0xFFFFFFF0u);
  EXPECT_EQ(RunShowtool("sheet " + dir.Path().string() + " " + dir.File("sheet.png")).status, 0);
}

TEST(ShowtoolSheet, BadDataEndsWithAMessageNamingTheFileAnd255) {
  // Each case names itself, damages one thing in a fresh data folder, and gives a substring the
  // output must contain.
  struct Case {
    const char* what;
    void (*spoil)(const TempDir& dir);
    std::string message;  // after the data folder's path for the first case
  };
  // Messages name files as data\gfx\... with backslashes. The missing-scene case checks only that
  // the path appears.
  const Case cases[] = {
      {"missing folder", [](const TempDir& dir) { std::filesystem::remove_all(dir.Path()); },
       "]: data folder not found.\n"},
      {"missing picture", [](const TempDir& dir) { std::filesystem::remove(dir.File("gfx/part2.pcx")); },
       "[data\\gfx\\part2.pcx]: file not found.\n"},
      {"missing scene", [](const TempDir& dir) { std::filesystem::remove(dir.File("3ds/scene9.3ds")); },
       "data\\3ds\\scene9.3ds"},
      {"small environment map", [](const TempDir& dir) { dir.Write("gfx/envmap2.pcx", PlainPcx(3, 2, 1, 2, 3)); },
       "[data\\gfx\\envmap2.pcx]: an environment map must be 256x256, this one is 3x2.\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteDataFolder(dir);
    // For the missing folder the whole temp folder is removed, so the PNG path below points into a
    // folder that no longer exists.
    c.spoil(dir);
    const std::string png = dir.File("sheet.png");
    const ToolRun run = RunShowtool("sheet " + dir.Path().string() + " " + png);
    EXPECT_EQ(run.status, 255) << c.what;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": " << run.output;
    // A failed sheet must leave no PNG behind.
    EXPECT_FALSE(std::filesystem::exists(png)) << c.what;
  }
}

TEST(Showtool, FailuresExitWith255AndHelpDocumentsBothCommands) {
  TempDir dir;
  const ToolRun missing = RunShowtool("info " + dir.File("none.pcx"));
  EXPECT_EQ(missing.status, 255);
  // A missing input prints exactly one line: the path in brackets, then the reason.
  EXPECT_EQ(missing.output, "[" + dir.File("none.pcx") + "]: file not found.\n");
  // No command, an unknown command and too few arguments all end with status 255.
  EXPECT_EQ(RunShowtool("").status, 255);
  EXPECT_EQ(RunShowtool("frobnicate x").status, 255);
  EXPECT_EQ(RunShowtool("topng only-one.pcx").status, 255);
  const ToolRun help = RunShowtool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("info FILE.pcx"), std::string::npos);
  EXPECT_NE(help.output.find("topng FILE.pcx OUT.png"), std::string::npos);
  EXPECT_NE(help.output.find("sheet DATA_DIR OUT.png"), std::string::npos);
  EXPECT_EQ(RunShowtool("sheet only-a-folder").status, 255);
  // --help after a command name also prints help and succeeds.
  EXPECT_EQ(RunShowtool("topng --help").status, 0);
}

// What info and --help print must reach standard output: a full disk behind it is a
// failure.
TEST(Showtool, AResultThatCannotBeWrittenFails) {
  TempDir dir;
  const std::string path = dir.Write("small.pcx", SmallTrueColourPcx());
  for (const std::string& arguments : {"info " + path, std::string("--help")}) {
    EXPECT_EQ(RunShowtool(arguments + " >/dev/full").status, 255) << arguments;
  }
  // A PNG that cannot be written takes nothing with it: not the link to a device
  // that refuses it, not the user's PNG of that name (a size limit for a full disk).
  const std::filesystem::path link = dir.Path() / "device";
  // Writes through a symlink to /dev/full, which refuses the data. The link must still be a
  // symlink afterwards.
  std::filesystem::create_symlink("/dev/full", link);
  const ToolRun full = RunShowtool("topng " + path + " " + link.string());
  EXPECT_EQ(full.status, 255);
  EXPECT_NE(full.output.find("[" + link.string() + "]: could not write the PNG"), std::string::npos) << full.output;
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  const std::string mine = dir.Write("mine.png", {'m', 'i', 'n', 'e'});
  const std::string bin = SHOW_BIN_DIR;
  // trap '' XFSZ ignores the signal a file size limit raises, so the write fails with an error
  // instead of killing the process. ulimit -f 1 then makes writing the PNG fail.
  const std::string limited = "trap '' XFSZ; ulimit -f 1; " + bin + "/showtool topng " + bin +
                              "/data/gfx/scroll1.pcx " + mine + " >/dev/null 2>&1";
  const int status = std::system(("sh -c \"" + limited + "\"").c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 255) << status;
  std::ifstream kept(mine);
  // The user's existing mine.png must still hold its four bytes.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "mine");
  // After the failure, no file whose name contains .part- may be left in the folder.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
  }
}

}  // namespace
