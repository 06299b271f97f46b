#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bitmap/bitmap.h"
#include "support/ppm_reader.h"
#include "support/temp_dir.h"
#include "tools/gendata/gendata.h"

namespace {

enum class Use { kBackground, kKeyed, kLight, kTexture };

struct Expected {
  const char* name;
  int width;
  int height;
  int planes;  // 1: 256 colours, 3: true colour
  Use use;
};

// Every picture the show loads, at the size its place in the show needs.
const Expected kPictures[] = {
    {"zigzag", 320, 240, 1, Use::kBackground},   {"collapse", 320, 100, 1, Use::kLight},
    {"ammount", 320, 130, 1, Use::kKeyed},       {"pilz1", 320, 200, 1, Use::kKeyed},
    {"tiv", 320, 240, 1, Use::kKeyed},           {"freak", 320, 200, 1, Use::kKeyed},
    {"bridge", 320, 240, 1, Use::kBackground},   {"house", 320, 240, 1, Use::kBackground},
    {"quelb", 80, 80, 1, Use::kLight},           {"numbers", 256, 256, 1, Use::kTexture},
    {"numbers2", 92, 120, 1, Use::kKeyed},       {"credvk1", 270, 60, 1, Use::kKeyed},
    {"credvk2", 300, 120, 1, Use::kLight},       {"credjol1", 270, 60, 1, Use::kKeyed},
    {"credjol2", 300, 120, 1, Use::kLight},      {"credubo1", 270, 60, 1, Use::kKeyed},
    {"credubo2", 300, 120, 1, Use::kLight},      {"envmap", 256, 256, 3, Use::kTexture},
    {"envmap2", 256, 256, 3, Use::kTexture},     {"envmap3", 256, 256, 3, Use::kTexture},
    {"scroll1", 1801, 240, 1, Use::kBackground}, {"scroll2", 1680, 100, 1, Use::kLight},
    {"scroll3", 240, 600, 1, Use::kLight},       {"scroll4", 90, 1100, 1, Use::kLight},
    {"scroll5", 110, 1400, 1, Use::kLight},      {"part1", 16, 16, 1, Use::kLight},
    {"part2", 16, 16, 1, Use::kLight},           {"texture1", 256, 256, 3, Use::kTexture},
};

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

int Difference(uint32_t a, uint32_t b) {
  return std::abs(Channel(a, 16) - Channel(b, 16)) + std::abs(Channel(a, 8) - Channel(b, 8)) +
         std::abs(Channel(a, 0) - Channel(b, 0));
}

// The pictures are written once for the whole suite: it takes a second or two.
class Pictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<TempDir>();
    std::filesystem::create_directories(dir_->Path() / "gfx");
    WritePictures(dir_->Path());
  }
  static void TearDownTestSuite() { dir_.reset(); }

  static std::filesystem::path File(const char* name) { return dir_->Path() / "gfx" / (std::string(name) + ".pcx"); }

  static std::unique_ptr<TempDir> dir_;
};

std::unique_ptr<TempDir> Pictures::dir_;

TEST_F(Pictures, EveryPictureLoadsAtTheSizeItsUseNeeds) {
  for (const Expected& e : kPictures) {
    SCOPED_TRACE(e.name);
    const Bitmap picture(File(e.name).string());
    EXPECT_EQ(picture.width, e.width);
    EXPECT_EQ(picture.height, e.height);
    EXPECT_EQ(ReadBytes(File(e.name))[65], e.planes);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_->Path() / "gfx"),
                          std::filesystem::directory_iterator()),
            std::ssize(kPictures));
}

// Copied backgrounds are night, never pure black; keyed and added pictures leave
// the frame alone somewhere (black) and show something; sprites fade to black at
// their corners so a thousand copies leave no squares.
TEST_F(Pictures, BlackIsWhereTheBlitsNeedIt) {
  for (const Expected& e : kPictures) {
    SCOPED_TRACE(e.name);
    const Bitmap picture(File(e.name).string());
    size_t black = 0;
    for (uint32_t p : picture.pixels) black += p == 0;
    switch (e.use) {
      case Use::kBackground:
        EXPECT_EQ(black, 0u);
        break;
      case Use::kKeyed:
      case Use::kLight:
        EXPECT_GT(black, 0u);
        EXPECT_LT(black, picture.pixels.size());
        break;
      case Use::kTexture:
        break;
    }
  }
  const Bitmap tiv(File("tiv").string());
  EXPECT_EQ(tiv.pixels[120 * 320 + 160], 0u) << "the tunnel shows through the frame's centre";
  EXPECT_NE(tiv.pixels[120 * 320 + 2], 0u) << "the frame itself is opaque";
  for (const char* sprite : {"part1", "part2"}) {
    const Bitmap glow(File(sprite).string());
    for (int corner : {0, 15, 16 * 15, 16 * 16 - 1}) EXPECT_EQ(glow.pixels[size_t(corner)], 0u) << sprite;
  }
}

// Pictures that slide across the frame keep their drawing in the columns that are
// on screen for the whole slide: nothing pops up or vanishes mid-screen.
TEST_F(Pictures, SlidingPicturesEnterAndLeaveAtTheEdges) {
  struct Shown {
    const char* name;
    int firstColumn, endColumn;  // may be drawn in [first, end)
    const char* motion;
  };
  const Shown kSliding[] = {
      {"scroll2", 200, 1680, "added from x = 120 to x = -1680, then gone"},
      {"credubo1", 0, 260, "slides out to x = -260, then gone"},
      {"credjol1", 0, 260, "slides out to x = -260, then gone"},
      {"credvk1", 0, 260, "slides out to x = -260, then gone"},
      {"credubo2", 0, 220, "first drawn at x = -220"},
      {"credjol2", 0, 230, "first drawn at x = -230"},
      {"credvk2", 0, 230, "first drawn at x = -230"},
      {"quelb", 0, 80, "first drawn at x = -80"},
  };
  for (const Shown& s : kSliding) {
    SCOPED_TRACE(testing::Message() << s.name << ": " << s.motion);
    const Bitmap picture(File(s.name).string());
    int first = picture.width, last = -1;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x)
        if (picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] != 0) first = std::min(first, x), last = std::max(last, x);
    EXPECT_GE(first, s.firstColumn);
    EXPECT_LT(last, s.endColumn);
  }
  // The intro's panorama overshoots its resting place (x = -1472) by up to 9 px.
  EXPECT_GE(Bitmap(File("scroll1").string()).width, 1472 + 320 + 9);
}

// The twist's column restarts from its top after rising 784 px on the right and
// 196 px on the left: it must look the same 196 rows further down.
TEST_F(Pictures, TheTwistColumnLoopsSeamlessly) {
  const Bitmap column(File("scroll4").string());
  constexpr int kPeriod = 196;
  long mismatch = 0, lit = 0;
  for (int y = 0; y + kPeriod < column.height; ++y) {
    for (int x = 0; x < column.width; ++x) {
      const size_t at = size_t(y) * size_t(column.width) + size_t(x);
      mismatch += Difference(column.pixels[at], column.pixels[at + size_t(kPeriod * column.width)]) > 12;
      lit += column.pixels[at] != 0;
    }
  }
  EXPECT_GT(lit, 1000);
  EXPECT_LT(mismatch, 20) << "of " << lit << " lit pixels";
}

// The warp and tunnel wrap the texture: its seams must be no harsher than its inside.
TEST_F(Pictures, TheWarpTextureTilesSeamlessly) {
  const Bitmap texture(File("texture1").string());
  auto at = [&](int x, int y) { return texture.pixels[size_t(y) * 256 + size_t(x)]; };
  long seam = 0, inside = 0;
  for (int i = 0; i < 256; ++i) {
    seam += Difference(at(255, i), at(0, i)) + Difference(at(i, 255), at(i, 0));
    inside += Difference(at(127, i), at(128, i)) + Difference(at(i, 127), at(i, 128));
  }
  EXPECT_LT(seam, inside * 2) << "seam " << seam << ", inside " << inside;
}

TEST_F(Pictures, ImageMagickReadsTheSamePixelsAsTheShow) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ImageMagick's convert is missing; the build script installs it";
  }
  TempDir scratch;
  for (const Expected& e : kPictures) {
    SCOPED_TRACE(e.name);
    const std::string ppm = scratch.File(std::string(e.name) + ".ppm");
    const std::string command = "convert " + File(e.name).string() + " -depth 8 " + ppm;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Bitmap seen;
    ASSERT_TRUE(ReadPpm(ppm, seen));
    const Bitmap ours(File(e.name).string());
    EXPECT_EQ(seen.width, ours.width);
    EXPECT_EQ(seen.height, ours.height);
    EXPECT_TRUE(seen.pixels == ours.pixels);
  }
}

TEST_F(Pictures, EveryRunWritesTheSameBytes) {
  TempDir again;
  std::filesystem::create_directories(again.Path() / "gfx");
  WritePictures(again.Path());
  for (const Expected& e : kPictures) {
    EXPECT_TRUE(ReadBytes(File(e.name)) == ReadBytes(again.Path() / "gfx" / (std::string(e.name) + ".pcx")))
        << e.name;
  }
}

}  // namespace
