/*
 * Turns pictures into complete PCX files held in memory, in the layout the loader reads. Each
 * encoder checks the size and the pixel block, builds the 128-byte header, then run-length encodes
 * every scan line one plane at a time. The 256-colour encoder then appends a marker byte and the
 * palette as red, green, blue triples. Sizes the header cannot hold, and blocks that do not match
 * their size, end the program through Fatal.
 */
#include "bitmap/pcx_writer.h"

#include <string>

#include "base/fatal.h"
#include "bitmap/pcx.h"

namespace {

constexpr uint16_t kDotsPerInch = 72;
constexpr uint8_t kPaletteInfoColour = 1;
constexpr uint8_t kPaletteMarker = 0x0C;

void PutWord(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

// Lines are padded to an even byte count, so width 5 gives 6 and width 6 stays 6.
int32_t EvenBytesPerLine(int32_t width) { return width + (width & 1); }

void CheckSize(int32_t width, int32_t height, int32_t maxWidth, const char* kind) {
  if (width < 1 || height < 1 || width > maxWidth || height > kPcxMaxHeight) {
    Fatal(std::string(" pcx writer: a ") + kind + " picture of " + std::to_string(width) + "x" +
          std::to_string(height) + " does not fit the format");
  }
}

std::vector<uint8_t> Header(int32_t width, int32_t height, uint8_t planes) {
  std::vector<uint8_t> out(kPcxHeaderSize, 0);
  out[0] = kPcxManufacturer;
  out[1] = kPcxVersion;
  out[2] = kPcxRunLengthEncoding;
  out[3] = kPcxBitsPerPlane;
  // The header holds the last column and row, not the size, so a 64x32 picture writes 63 and 31.
  PutWord(out, 8, static_cast<uint32_t>(width - 1));
  PutWord(out, 10, static_cast<uint32_t>(height - 1));
  PutWord(out, 12, kDotsPerInch);
  PutWord(out, 14, kDotsPerInch);
  out[65] = planes;
  PutWord(out, 66, static_cast<uint32_t>(EvenBytesPerLine(width)));
  PutWord(out, 68, kPaletteInfoColour);
  return out;
}

// One plane's scan line: `count` bytes, then a zero pad byte when count is odd.
void EncodeLine(std::vector<uint8_t>& out, const uint8_t* line, int32_t count) {
  const int32_t padded = EvenBytesPerLine(count);
  // Bytes past count read as 0, which is the pad byte, and the pad may join the run before it.
  auto at = [&](int32_t i) -> uint8_t { return i < count ? line[i] : 0; };
  int32_t i = 0;
  while (i < padded) {
    const uint8_t value = at(i);
    int run = 1;
    while (i + run < padded && run < kPcxLongestRun && at(i + run) == value) ++run;
    // A lone value below 0xC0 is written bare; a run, or a value the loader would read as a
    // marker, gets a count byte first, so a lone 0xC5 becomes 0xC1 0xC5.
    if (run > 1 || value >= kPcxRunMarker) out.push_back(static_cast<uint8_t>(kPcxRunMarker | run));
    out.push_back(value);
    i += run;
  }
}

}  // namespace

std::vector<uint8_t> EncodePcxIndexed(const IndexedPicture& picture) {
  CheckSize(picture.width, picture.height, kPcxMaxWidthIndexed, "256-colour");
  const auto width = static_cast<size_t>(picture.width);
  if (picture.indices.size() != width * static_cast<size_t>(picture.height)) {
    Fatal(" pcx writer: the index block does not match the picture size");
  }
  std::vector<uint8_t> out = Header(picture.width, picture.height, 1);
  for (int32_t y = 0; y < picture.height; ++y) {
    EncodeLine(out, picture.indices.data() + static_cast<size_t>(y) * width, picture.width);
  }
  out.push_back(kPaletteMarker);
  for (uint32_t colour : picture.palette) {
    out.push_back(static_cast<uint8_t>(colour >> 16));
    out.push_back(static_cast<uint8_t>(colour >> 8));
    out.push_back(static_cast<uint8_t>(colour));
  }
  return out;
}

std::vector<uint8_t> EncodePcxTrueColour(const Bitmap& picture) {
  CheckSize(picture.width, picture.height, kPcxMaxWidthTrueColour, "true-colour");
  const auto width = static_cast<size_t>(picture.width);
  if (picture.pixels.size() != width * static_cast<size_t>(picture.height)) {
    Fatal(" pcx writer: the pixel block does not match the picture size");
  }
  std::vector<uint8_t> out = Header(picture.width, picture.height, 3);
  std::vector<uint8_t> plane(width);
  for (int32_t y = 0; y < picture.height; ++y) {
    const uint32_t* row = picture.pixels.data() + static_cast<size_t>(y) * width;
    // Red, green and blue are each packed into their own plane buffer and encoded separately.
    for (int shift : {16, 8, 0}) {
      for (size_t x = 0; x < width; ++x) plane[x] = static_cast<uint8_t>(row[x] >> shift);
      EncodeLine(out, plane.data(), picture.width);
    }
  }
  return out;
}
