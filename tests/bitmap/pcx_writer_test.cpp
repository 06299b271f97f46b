/*
 * Tests the PCX encoder for indexed and true-colour pictures. A small file is checked byte by
 * byte, then pictures are written and read back with the show's own loader. ImageMagick is also
 * used to decode them when it is installed. Finally, sizes the header cannot hold are tested. The
 * test pictures come from IndexAt, whose rows mix long runs, values at or above 0xC0 that need the
 * run escape, and noise, so each encoder path is taken.
 */
#include "bitmap/pcx_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "base/file_bytes.h"
#include "bitmap/bitmap.h"
#include "support/fatal_capture.h"
#include "support/ppm_reader.h"
#include "support/temp_dir.h"

namespace {

// Long runs (longer than one run byte can count), values that need the run escape,
// noise, and an odd or even width: what an encoder gets wrong.
uint8_t IndexAt(int x, int y) {
  // 0xC0 to 0xFF cannot be stored as literals, and a run of 70 exceeds the 63 one run byte can
  // count. The encoder must therefore split each run and escape both parts.
  if (y % 3 == 0) return uint8_t(0xC0 + (x / 70) % 64);  // runs of 70 escaped values
  // A hashed value with few repeats, so most bytes go out as literals or single escapes.
  if (y % 3 == 1) return uint8_t((x * 131 + y * 71) ^ (x >> 2));
  // A long run of 7 followed by a long run of 0xFF, with the value changing at x = 100.
  return uint8_t(x < 100 ? 7 : 0xFF);
}

IndexedPicture TestIndexed(int width, int height) {
  IndexedPicture picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.indices[size_t(y) * width + x] = IndexAt(x, y);
  }
  // Each palette entry differs in all three channels, so an index that is off by one shows up as a
  // wrong colour.
  for (uint32_t i = 0; i < 256; ++i) picture.palette[i] = (i << 16) | ((255 - i) << 8) | ((i * 7) & 0xFF);
  return picture;
}

// Red and green reuse the index pattern shifted by position, and blue is the low byte of x * y.
// Each plane therefore has its own runs and escapes, and the top byte stays 0.
Bitmap TestTrueColour(int width, int height) {
  Bitmap picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(size_t(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t red = IndexAt(x, y), green = IndexAt(x + 5, y + 1), blue = uint8_t(x * y);
      picture.pixels[size_t(y) * width + x] = (red << 16) | (green << 8) | blue;
    }
  }
  return picture;
}

// The colours the loader should return: each index replaced by its palette entry, in row order.
Bitmap Expand(const IndexedPicture& picture) {
  Bitmap out;
  out.width = picture.width;
  out.height = picture.height;
  for (uint8_t index : picture.indices) out.pixels.push_back(picture.palette[index]);
  return out;
}

TEST(PcxWriter, WritesTheHeaderRunsAndPaletteOfASmallPicture) {
  IndexedPicture picture(3, 1);
  picture.indices = {5, 5, 0xC1};
  picture.palette[5] = 0x00FF8000;
  const std::vector<uint8_t> bytes = EncodePcxIndexed(picture);

  // 128 header bytes, 5 data bytes, the 0x0C marker and a 768-byte palette: 902 bytes in all.
  ASSERT_EQ(bytes.size(), 128u + 5u + 1u + 768u);
  EXPECT_EQ(bytes[0], 10);   // manufacturer
  EXPECT_EQ(bytes[1], 5);    // version
  EXPECT_EQ(bytes[2], 1);    // run-length
  EXPECT_EQ(bytes[3], 8);    // bits per plane
  EXPECT_EQ(bytes[8] | (bytes[9] << 8), 2);    // xmax
  EXPECT_EQ(bytes[10] | (bytes[11] << 8), 0);  // ymax
  EXPECT_EQ(bytes[65], 1);                     // planes
  // Three pixels are padded to four bytes, because lines are stored with an even byte count.
  EXPECT_EQ(bytes[66] | (bytes[67] << 8), 4);  // even bytes per line
  // A run of two 5s, the escaped 0xC1, then the zero pad byte.
  const std::vector<uint8_t> data(bytes.begin() + 128, bytes.begin() + 133);
  EXPECT_EQ(data, (std::vector<uint8_t>{0xC2, 5, 0xC1, 0xC1, 0}));
  EXPECT_EQ(bytes[133], 0x0C);
  // Palette entry 5 starts at byte 134 + 3 x 5 = 149, and 0x00FF8000 is written there as 255, 128,
  // 0.
  EXPECT_EQ(bytes[134 + 15], 0xFF);
  EXPECT_EQ(bytes[134 + 16], 0x80);
  EXPECT_EQ(bytes[134 + 17], 0x00);
}

// Sizes include 1x1, the odd width 255 that needs a pad byte, and 1000, whose lines need many
// split runs.
TEST(PcxWriter, TheShowsLoaderReadsBackEveryPixel) {
  TempDir dir;
  for (auto [width, height] : {std::pair{1, 1}, {2, 3}, {255, 4}, {321, 7}, {1000, 6}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    const IndexedPicture indexed = TestIndexed(width, height);
    const std::string indexedPath = dir.File("indexed.pcx");
    ASSERT_TRUE(WriteFileBytes(indexedPath, EncodePcxIndexed(indexed)));
    const Bitmap indexedBack(indexedPath);
    EXPECT_EQ(indexedBack.width, width);
    EXPECT_EQ(indexedBack.height, height);
    EXPECT_EQ(indexedBack.pixels, Expand(indexed).pixels);

    const Bitmap trueColour = TestTrueColour(width, height);
    const std::string trueColourPath = dir.File("truecolour.pcx");
    ASSERT_TRUE(WriteFileBytes(trueColourPath, EncodePcxTrueColour(trueColour)));
    const Bitmap trueColourBack(trueColourPath);
    EXPECT_EQ(trueColourBack.width, width);
    EXPECT_EQ(trueColourBack.height, height);
    EXPECT_EQ(trueColourBack.pixels, trueColour.pixels);
  }
}

// Unlike the loader's tool test, a missing convert only skips this check.
TEST(PcxWriter, ImageMagickReadsTheSamePixels) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ImageMagick's convert is missing; the build script installs it";
  }
  TempDir dir;
  const IndexedPicture indexed = TestIndexed(77, 9);
  const Bitmap trueColour = TestTrueColour(77, 9);
  const std::pair<std::vector<uint8_t>, Bitmap> files[] = {
      {EncodePcxIndexed(indexed), Expand(indexed)},
      {EncodePcxTrueColour(trueColour), trueColour},
  };
  for (const auto& [bytes, expected] : files) {
    const std::string pcx = dir.File("in.pcx"), ppm = dir.File("out.ppm");
    ASSERT_TRUE(WriteFileBytes(pcx, bytes));
    // -depth 8 makes convert write 8-bit channels, which ReadPpm reads into 0x00RRGGBB pixels.
    const std::string command = "convert " + pcx + " -depth 8 " + ppm;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    Bitmap seen;
    ASSERT_TRUE(ReadPpm(ppm, seen));
    EXPECT_EQ(seen.width, expected.width);
    EXPECT_EQ(seen.height, expected.height);
    EXPECT_EQ(seen.pixels, expected.pixels);
  }
}

// MessageOf returns "(no failure)" when Fatal was not called. A width of 0 or one past either
// maximum must fail, while exactly the true-colour maximum must encode.
TEST(PcxWriter, RefusesPicturesTheHeaderCannotDescribe) {
  FatalCapture capture;
  EXPECT_NE(FatalCapture::MessageOf([] { EncodePcxIndexed(IndexedPicture(0, 5)); }), "(no failure)");
  EXPECT_NE(FatalCapture::MessageOf([] { EncodePcxIndexed(IndexedPicture(kPcxMaxWidthIndexed + 1, 1)); }),
            "(no failure)");
  EXPECT_NE(FatalCapture::MessageOf([] { EncodePcxTrueColour(TestTrueColour(kPcxMaxWidthTrueColour + 1, 1)); }),
            "(no failure)");
  EXPECT_EQ(FatalCapture::MessageOf([] { EncodePcxTrueColour(TestTrueColour(kPcxMaxWidthTrueColour, 1)); }),
            "(no failure)");
  // WriteFileBytes reports an unwritable path with false instead of going to Fatal.
  EXPECT_FALSE(WriteFileBytes("/nonexistent-folder/x.pcx", {1, 2, 3}));
}

}  // namespace
