/*
 * Tests the PCX loader behind the Bitmap path constructor. Each file is built byte by byte from a
 * header, run-length data and a trailing palette, then written to a temporary folder and loaded.
 * Its pixels are compared with palette colours computed the same way. Indexed and three-plane
 * pictures, pad bytes, run rules and short lines are checked first. A list of damaged or oversized
 * files follows, and each must end in a Fatal message that starts with the file's path in
 * brackets. The last test has ImageMagick and netpbm write PCX files, then compares the loader
 * with what those tools read back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bitmap/bitmap.h"
#include "support/fatal_capture.h"
#include "support/ppm_reader.h"
#include "support/temp_dir.h"

namespace {

// Defaults describe a valid 1x1 picture with one 8-bit plane, run-length encoding and one byte per
// line, so each test changes only the field it is about.
struct PcxFields {
  uint8_t manufacturer = 10, version = 5, encoding = 1, bitsPerPixel = 8;
  uint16_t width = 1, height = 1;
  uint8_t planes = 1;
  uint16_t bytesPerLine = 1;
};

// Builds the 128-byte header with all unused bytes zero. Width and height are stored as the last
// pixel position, little-endian: a width of 320 becomes 319, written as bytes 0x3F and 0x01 at
// offsets 8 and 9. The start position at offsets 4 to 7 stays 0.
std::vector<uint8_t> Header(const PcxFields& f) {
  std::vector<uint8_t> h(128, 0);
  h[0] = f.manufacturer;
  h[1] = f.version;
  h[2] = f.encoding;
  h[3] = f.bitsPerPixel;
  // Width 0 would wrap to 0xFFFF here through the uint16_t arithmetic. The tests use widths of 1
  // and more.
  h[8] = uint8_t(f.width - 1);
  h[9] = uint8_t((f.width - 1) >> 8);
  h[10] = uint8_t(f.height - 1);
  h[11] = uint8_t((f.height - 1) >> 8);
  h[65] = f.planes;
  h[66] = uint8_t(f.bytesPerLine);
  h[67] = uint8_t(f.bytesPerLine >> 8);
  return h;
}

// Header, run-length data, and for one plane a marker and a palette where entry i
// is (i, 255 - i, i / 2) unless `palette` overrides the first entries.
std::vector<uint8_t> Pcx(const PcxFields& f, const std::vector<uint8_t>& data,
                         const std::vector<uint8_t>& palette = {}) {
  std::vector<uint8_t> file = Header(f);
  file.insert(file.end(), data.begin(), data.end());
  // Only single-plane files get a palette. Three-plane files end right after their image data, so
  // no 0x0C byte or palette follows.
  if (f.planes == 1) {
    // 0x0C is the marker byte that must come before the 768 palette bytes.
    file.push_back(0x0C);
    std::vector<uint8_t> entries(768);
    for (int i = 0; i < 256; ++i) {
      entries[3 * i] = uint8_t(i);
      entries[3 * i + 1] = uint8_t(255 - i);
      entries[3 * i + 2] = uint8_t(i / 2);
    }
    // Overrides replace the first bytes of the table: {255, 128, 0} replaces entry 0 only, as red
    // 255, green 128, blue 0.
    std::copy(palette.begin(), palette.end(), entries.begin());
    file.insert(file.end(), entries.begin(), entries.end());
  }
  return file;
}

// The colour that the generated palette gives index i, packed as 0x00RRGGBB. For example, index 7
// gives (7, 248, 3), which is 0x0007F803.
uint32_t PaletteColour(uint8_t i) { return (uint32_t(i) << 16) | (uint32_t(255 - i) << 8) | (i / 2); }

// All loads in one test write into the same temporary folder. capture_ stays alive for the whole
// test, so Fatal calls inside MessageOf are turned into returned messages.
class PcxTest : public ::testing::Test {
 protected:
  // The file is rewritten as p.pcx on each call, so a test can load several pictures one after
  // another.
  Bitmap Load(const std::vector<uint8_t>& bytes) { return Bitmap(dir_.Write("p.pcx", bytes)); }
  // Writes bad.pcx and returns the message the loader passed to Fatal. The expected messages are
  // built from that same path.
  std::string FailureOf(const std::vector<uint8_t>& bytes) {
    const std::string path = dir_.Write("bad.pcx", bytes);
    return FatalCapture::MessageOf([&] { Bitmap b(path); });
  }
  TempDir dir_;
  FatalCapture capture_;
};

TEST_F(PcxTest, IndexedPictureMapsEveryIndexThroughThePalette) {
  PcxFields f;
  f.width = 320;
  f.bytesPerLine = 320;
  std::vector<uint8_t> data;
  for (int x = 0; x < 320; ++x) {
    data.push_back(0xC1);  // every index as a run of one, so 192..255 are stored too
    data.push_back(uint8_t(x));
  }
  Bitmap b = Load(Pcx(f, data, {255, 128, 0}));
  ASSERT_EQ(b.width, 320);
  ASSERT_EQ(b.height, 1);
  for (int x = 0; x < 320; ++x) {
    // Entry 0 is overridden to 0x00FF8000. Pixels 256 to 319 hold indices 0 to 63 again because of
    // the uint8_t cast, so x = 256 hits the override too.
    const uint32_t expected = (x % 256 == 0) ? 0x00FF8000u : PaletteColour(uint8_t(x));
    ASSERT_EQ(b.pixels[x], expected) << x;
  }
}

TEST_F(PcxTest, OddWidthDropsThePadByteOfEachLine) {
  PcxFields f;
  f.width = 255;
  f.height = 2;
  f.bytesPerLine = 256;
  // Line 0: 255 times index 7 then the pad byte 9; line 1: index 3 all along.
  const std::vector<uint8_t> data = {0xFF, 7, 0xFF, 7, 0xFF, 7, 0xFF, 7, 0xC3, 7, 9,
                                     0xFF, 3, 0xFF, 3, 0xFF, 3, 0xFF, 3, 0xC4, 3};
  Bitmap b = Load(Pcx(f, data));
  ASSERT_EQ(b.width, 255);
  // 255 pixels per line times 2 lines; the pad column adds no pixels.
  ASSERT_EQ(b.pixels.size(), 510u);
  EXPECT_EQ(b.pixels[254], PaletteColour(7));
  EXPECT_EQ(b.pixels[255], PaletteColour(3));  // the pad byte 9 never lands
  EXPECT_EQ(b.pixels[509], PaletteColour(3));
}

TEST_F(PcxTest, RunLengthRules) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
    std::vector<uint8_t> expected;  // palette indices of the 4-pixel lines
    uint16_t height;
  };
  const Case cases[] = {
      {"a run of three then a literal", {0xC3, 7, 0x3F}, {7, 7, 7, 63}, 1},
      {"a zero-length run stores nothing", {0xC0, 5, 0xC4, 1}, {1, 1, 1, 1}, 1},
      {"a run crossing the line end is cut there",
       {0xC1, 2, 0xCA, 4, 0xC4, 6},
       {2, 4, 4, 4, 6, 6, 6, 6},
       2},
  };
  for (const Case& c : cases) {
    PcxFields f;
    f.width = 4;
    f.bytesPerLine = 4;
    f.height = c.height;
    Bitmap b = Load(Pcx(f, c.data));
    // A mismatch in size would mean the loader made more or fewer lines than the header's height.
    ASSERT_EQ(b.pixels.size(), c.expected.size()) << c.what;
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(b.pixels[i], PaletteColour(c.expected[i])) << c.what << " at " << i;
    }
  }
}

// Each line holds all red bytes, then all green bytes, then all blue bytes. Pixel 0 takes 10, 50
// and 90, which is 0x0A325A. Pixel 3 takes 40, 80 and 120, which is 0x285078. Every value is below
// 0xC0, so each byte is read as a literal.
TEST_F(PcxTest, TrueColourTakesRedGreenBlueFromTheThreePlanes) {
  PcxFields f;
  f.width = 4;
  f.planes = 3;
  f.bytesPerLine = 4;
  Bitmap b = Load(Pcx(f, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
  ASSERT_EQ(b.pixels.size(), 4u);
  EXPECT_EQ(b.pixels[0], 0x000A325Au);
  EXPECT_EQ(b.pixels[3], 0x00285078u);
}

// Lines shorter than the picture is wide leave the rest of each row 0. The data only
// has to hold the lines, however well they compress: each plane here is one run of
// 63 and one literal, far fewer bytes than the picture has pixels.
TEST_F(PcxTest, PixelsNoLineReachesStayBlackInBothPaths) {
  // 64 bytes per line against a width of 320 leaves pixels 64 to 319 of every row without data.
  constexpr int kWidth = 320, kHeight = 4, kLine = 64;
  for (uint8_t planes : {uint8_t(1), uint8_t(3)}) {
    SCOPED_TRACE(int(planes));
    PcxFields f;
    f.width = kWidth;
    f.height = kHeight;
    f.planes = planes;
    f.bytesPerLine = kLine;
    std::vector<uint8_t> data;
    for (int i = 0; i < kHeight * planes; ++i) data.insert(data.end(), {0xFF, 0x21, 0x21});
    Bitmap b = Load(Pcx(f, data));
    ASSERT_EQ(b.pixels.size(), size_t(kWidth * kHeight));
    // In three-plane files each plane gives one channel, so 0x21 in all three gives 0x00212121. A
    // single plane maps 0x21 through the palette instead.
    const uint32_t lit = planes == 1 ? PaletteColour(0x21) : 0x00212121u;
    for (int y = 0; y < kHeight; ++y) {
      EXPECT_EQ(b.pixels[y * kWidth + kLine - 1], lit);
      EXPECT_EQ(b.pixels[y * kWidth + kLine], 0u);
      EXPECT_EQ(b.pixels[y * kWidth + kWidth - 1], 0u);
    }
  }
}

// Each case changes one field of a valid 2x2 picture, or breaks the file's layout, and expects one
// exact message. A file that does not exist is checked last.
TEST_F(PcxTest, BadFilesEndWithAMessageNamingTheFile) {
  // Starts from a 2x1 picture with two bytes per line and applies the change; tall raises the
  // height to 3 afterwards.
  auto with = [](auto change) {
    PcxFields f;
    f.width = 2;
    f.bytesPerLine = 2;
    change(f);
    return f;
  };
  const std::vector<uint8_t> twoPixels = {1, 2, 3, 4, 5, 6};
  struct Case {
    std::vector<uint8_t> file;
    std::string message;
  };
  // A default 1x1 header cut to 100 bytes, shorter than the 128 the header needs.
  std::vector<uint8_t> truncatedHeader = Header(PcxFields{});
  truncatedHeader.resize(100);
  // The header is followed by two bytes of image data only, so the loader finds no 0x0C marker or
  // palette after them.
  std::vector<uint8_t> noPalette = Header(with([](PcxFields&) {}));
  noPalette.insert(noPalette.end(), {1, 2});
  // Three lines of two bytes need six data bytes. The file gives 1 and 2, then a run byte 0xC2
  // with no value after it.
  PcxFields tall = with([](PcxFields& f) { f.height = 3; });
  // A 65535x65535 picture whose lines hold zero bytes. Ten data bytes more than cover lines that
  // need none, so the expected message is about the picture's size, not about truncation.
  PcxFields huge = with([](PcxFields& f) {
    f.width = 65535;
    f.height = 65535;
    f.bytesPerLine = 0;
  });
  PcxFields hugeLines = huge;
  hugeLines.bytesPerLine = 65535;
  // A literal byte per line is data enough for lines of one byte, not for the pixels.
  PcxFields wide = huge;
  wide.bytesPerLine = 1;
  const Case cases[] = {
      {Pcx(with([](PcxFields& f) { f.manufacturer = 11; }), twoPixels), "]: unsupported Manufacturer"},
      {Pcx(with([](PcxFields& f) { f.version = 3; }), twoPixels), "]: unsupported Version"},
      {Pcx(with([](PcxFields& f) { f.planes = 4; }), twoPixels),
       "]: unsupported NPlanes (only 1 and 3 planes are read)"},
      {Pcx(with([](PcxFields& f) { f.encoding = 0; }), twoPixels), "]: not RLE compressed"},
      {Pcx(with([](PcxFields& f) { f.planes = 3; f.encoding = 0; }), twoPixels), "]: not RLE compressed"},
      {Pcx(with([](PcxFields& f) { f.bitsPerPixel = 1; }), twoPixels), "]: unsupported BitsPerPixel"},
      {Pcx(with([](PcxFields& f) { f.planes = 3; f.bitsPerPixel = 4; }), twoPixels),
       "]: unsupported BitsPerPixel"},
      {truncatedHeader, "]: truncated header"},
      {noPalette, "]: truncated palette"},
      {Pcx(tall, {1, 2, 0xC2}), "]: truncated image data"},
      {Pcx(with([](PcxFields& f) { f.planes = 3; }), {1, 2, 3, 4, 5}), "]: truncated image data"},
      {Pcx(hugeLines, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "]: truncated image data"},
      {Pcx(huge, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "]: picture far larger than its image data"},
      {Pcx(wide, std::vector<uint8_t>(65535, 1)), "]: picture far larger than its image data"},
  };
  // FailureOf always writes bad.pcx, so this one path prefixes every expected message.
  const std::string path = dir_.File("bad.pcx");
  for (const Case& c : cases) {
    // Streaming the pointer difference prints the index of the failing case.
    EXPECT_EQ(FailureOf(c.file), "[" + path + c.message) << &c - cases;
  }
  // A Windows-style relative path that does not exist must give the plain file-not-found message
  // with that path unchanged.
  EXPECT_EQ(FatalCapture::MessageOf([] { Bitmap b("data\\gfx\\nothere.pcx"); }),
            "[data\\gfx\\nothere.pcx]: file not found.");
}

// --- pictures written by other programs ------------------------------------------

bool HaveTool(const char* tool) {
  // Asks the shell whether the tool is on the PATH; command -v exits with 0 only when it finds the
  // tool.
  return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A small picture with smooth ramps, hard edges and few enough colours that every
// quantiser keeps them exactly.
void WritePpm(const std::string& path, int width, int height) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << width << " " << height << "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char rgb[3] = {uint8_t((x * 37) & 0xF0), uint8_t((y * 53) & 0xF0),
                                    uint8_t(((x ^ y) * 29) & 0xC0)};
      out.write(reinterpret_cast<const char*>(rgb), 3);
    }
  }
}

// The loader is compared with each tool's own decoding of the PCX file it wrote, not with the
// input picture. Any change made while quantising to 256 colours then shows up on both sides.
TEST(PcxFromOtherPrograms, ReadsWhatTheWritersReadBack) {
  struct Writer {
    const char* tool;
    const char* name;
    // Both format strings take the two paths in order through plain %s.
    const char* write;      // %1$s in.ppm, %2$s out.pcx
    const char* readBack;   // %1$s out.pcx, %2$s back.ppm
  };
  const Writer writers[] = {
      {"convert", "imagemagick-8bit", "convert %s -colors 256 -type Palette %s",
       "convert %s -depth 8 %s"},
      {"convert", "imagemagick-24bit", "convert %s -type TrueColor %s", "convert %s -depth 8 %s"},
      {"ppmtopcx", "netpbm-8bit", "pnmquant 256 %s 2>/dev/null | ppmtopcx -8bit > %s 2>/dev/null",
       "pcxtoppm %s > %s 2>/dev/null"},
      {"ppmtopcx", "netpbm-24bit", "ppmtopcx -24bit %s > %s 2>/dev/null", "pcxtoppm %s > %s 2>/dev/null"},
  };
  TempDir dir;
  for (const Writer& w : writers) {
    // A missing tool counts as a failure of this test, not a skip, so the writer's cases cannot
    // pass unseen.
    if (!HaveTool(w.tool)) {
      ADD_FAILURE() << w.tool << " is missing: the build script installs it";
      continue;
    }
    for (int width : {37, 40}) {  // odd widths have no pad byte in these writers
      SCOPED_TRACE(std::string(w.name) + " width " + std::to_string(width));
      const std::string in = dir.File("in.ppm"), pcx = dir.File("out.pcx"), back = dir.File("back.ppm");
      WritePpm(in, width, 23);
      char command[512];
      // snprintf cuts off commands longer than 511 characters. The temporary paths used here are
      // expected to fit.
      std::snprintf(command, sizeof command, w.write, in.c_str(), pcx.c_str());
      // std::system returns 0 only when the shell command exits successfully.
      ASSERT_EQ(std::system(command), 0) << command;
      std::snprintf(command, sizeof command, w.readBack, pcx.c_str(), back.c_str());
      ASSERT_EQ(std::system(command), 0) << command;
      Bitmap expected;
      // ReadPpm fills the expected Bitmap from the tool's P6 output, using the same 0x00RRGGBB
      // packing as the loader.
      ASSERT_TRUE(ReadPpm(back, expected));
      Bitmap ours(pcx);
      ASSERT_EQ(ours.width, expected.width);
      ASSERT_EQ(ours.height, expected.height);
      // Comparing the whole pixel vectors checks every pixel's value and their order at once.
      EXPECT_EQ(ours.pixels, expected.pixels);
    }
  }
}

}  // namespace
