// The PCX loader: header checks, a shared run-length decoder, and the two pixel
// paths. The whole file is read into memory first and every read is bounded by it,
// so a damaged file ends the program with a message instead of reading past its end.
#include "bitmap/pcx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "base/asset_file.h"
#include "base/fatal.h"
#include "base/file_bytes.h"
#include "bitmap/bitmap.h"

namespace {

constexpr uint8_t kIndexedPlanes = 1;
constexpr uint8_t kTrueColourPlanes = 3;
constexpr uint8_t kRunCountMask = 0x3F;
constexpr uint64_t kRunPairSize = 2;  // two bytes of run-length data decode to at most 63

uint16_t ReadLittle16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

[[noreturn]] void FailPicture(std::string_view name, std::string_view message) {
  std::string text;
  text.reserve(name.size() + message.size() + 1);
  text += '[';
  text += name;
  text += message;
  Fatal(text);
}

// Bounded cursor over the run-length data of one picture.
struct RunLengthSource {
  const uint8_t* next;
  const uint8_t* end;
};

// Decodes one scan line. A run that would cross the end of the line is cut there
// and its remainder dropped, so every line starts on a fresh byte of the stream.
// Returns false when the data ends before the line is complete.
bool DecodeScanLine(RunLengthSource& source, uint8_t* line, uint32_t length) {
  uint32_t x = 0;
  while (x < length) {
    if (source.next == source.end) return false;
    uint8_t value = *source.next++;
    uint32_t count = 1;
    if ((value & kPcxRunMarker) == kPcxRunMarker) {
      count = value & kRunCountMask;
      if (source.next == source.end) return false;
      value = *source.next++;
    }
    const uint32_t stop = (count < length - x) ? x + count : length;
    std::memset(line + x, value, stop - x);
    x += count;
  }
  return true;
}

// A 10-byte file must not make the loader decode gigabytes of lines: refuse a
// picture whose scan lines could not come from the bytes at hand. Valid pictures,
// however flat, always pass. Columns past the end of a line are not data: a picture
// wider than its lines keeps them 0 and needs no bytes for them.
bool DataIsLongEnough(const PcxHeader& header, size_t dataBytes) {
  const uint64_t decodedBytes = uint64_t(header.LineLength()) * uint64_t(header.Height());
  return decodedBytes * kRunPairSize <= uint64_t(dataBytes) * kPcxLongestRun;
}

// The zero columns of a picture wider than its lines cost no data, so without a
// limit a header of 896 bytes could ask for a 16 GB pixel block. A picture whose
// pixels the data could describe has no limit but memory; the others are held to
// kMaxUndescribedPixels.
constexpr uint64_t kMaxUndescribedPixels = uint64_t(1) << 24;

bool PixelBlockIsPlausible(const PcxHeader& header, size_t dataBytes) {
  const uint64_t pixels = uint64_t(header.Width()) * uint64_t(header.Height());
  if (pixels <= kMaxUndescribedPixels) return true;
  const uint64_t lineBytes = std::max<uint64_t>(header.LineLength(), uint64_t(header.Width()));
  return lineBytes * uint64_t(header.Height()) * kRunPairSize <= uint64_t(dataBytes) * kPcxLongestRun;
}

void CheckHeader(std::string_view name, const PcxHeader& header) {
  if (header.manufacturer != kPcxManufacturer) FailPicture(name, "]: unsupported Manufacturer");
  if (header.version != kPcxVersion) FailPicture(name, "]: unsupported Version");
  if (header.planes != kIndexedPlanes && header.planes != kTrueColourPlanes) {
    FailPicture(name, "]: unsupported NPlanes (only 1 and 3 planes are read)");
  }
  if (header.encoding != kPcxRunLengthEncoding) FailPicture(name, "]: not RLE compressed");
  if (header.bitsPerPixel != kPcxBitsPerPlane) FailPicture(name, "]: unsupported BitsPerPixel");
}

void DecodeIndexed(std::string_view name, const PcxHeader& header, RunLengthSource source,
                   const uint8_t* palette, Bitmap& bitmap) {
  const uint32_t length = header.LineLength();
  const uint32_t columns = std::min<uint32_t>(uint32_t(bitmap.width), length);
  std::vector<uint8_t> line(length);
  uint32_t* row = bitmap.pixels.data();
  for (int32_t y = 0; y < bitmap.height; ++y, row += bitmap.width) {
    if (!DecodeScanLine(source, line.data(), length)) FailPicture(name, "]: truncated image data");
    for (uint32_t k = 0; k < columns; ++k) {
      const uint8_t* rgb = palette + 3 * line[k];
      row[k] = (uint32_t(rgb[0]) << 16) | (uint32_t(rgb[1]) << 8) | rgb[2];
    }
  }
}

void DecodeTrueColour(std::string_view name, const PcxHeader& header, RunLengthSource source,
                      Bitmap& bitmap) {
  const uint32_t length = header.LineLength();
  const uint32_t plane = length / 3;  // bytes per colour plane within the line
  const uint32_t columns = std::min<uint32_t>(uint32_t(bitmap.width), plane);
  std::vector<uint8_t> line(length);
  uint32_t* row = bitmap.pixels.data();
  for (int32_t y = 0; y < bitmap.height; ++y, row += bitmap.width) {
    if (!DecodeScanLine(source, line.data(), length)) FailPicture(name, "]: truncated image data");
    const uint8_t* red = line.data();
    const uint8_t* green = red + plane;
    const uint8_t* blue = green + plane;
    for (uint32_t k = 0; k < columns; ++k) {
      row[k] = (uint32_t(red[k]) << 16) | (uint32_t(green[k]) << 8) | blue[k];
    }
  }
}

}  // namespace

bool ParsePcxHeader(const uint8_t* bytes, size_t size, PcxHeader& header) {
  if (size < kPcxHeaderSize) return false;
  header.manufacturer = bytes[0];
  header.version = bytes[1];
  header.encoding = bytes[2];
  header.bitsPerPixel = bytes[3];
  header.xmax = ReadLittle16(bytes + 8);
  header.ymax = ReadLittle16(bytes + 10);
  header.planes = bytes[65];
  header.bytesPerLine = ReadLittle16(bytes + 66);
  return true;
}

Bitmap::Bitmap(std::string_view name) {
  std::vector<uint8_t> file;
  const AssetFile opened = OpenAssetFile(name);
  if (!opened) FailPicture(name, "]: file not found.");
  // Decoding what a failed read left would take image bytes for the palette.
  if (!ReadFileBytes(opened.get(), file)) FailPicture(name, "]: read error");
  DecodePcx(name, file, *this);
}

void DecodePcx(std::string_view name, std::span<const uint8_t> file, Bitmap& bitmap) {
  PcxHeader header;
  if (!ParsePcxHeader(file.data(), file.size(), header)) FailPicture(name, "]: truncated header");
  CheckHeader(name, header);

  // The image data runs from the end of the header to the palette (256-colour) or
  // to the end of the file (true-colour).
  const bool indexed = header.planes == kIndexedPlanes;
  size_t dataEnd = file.size();
  if (indexed) {
    if (file.size() < kPcxHeaderSize + kPcxPaletteSize) FailPicture(name, "]: truncated palette");
    dataEnd -= kPcxPaletteSize;
  }
  const RunLengthSource source{file.data() + kPcxHeaderSize, file.data() + dataEnd};
  if (!DataIsLongEnough(header, dataEnd - kPcxHeaderSize)) FailPicture(name, "]: truncated image data");
  if (!PixelBlockIsPlausible(header, dataEnd - kPcxHeaderSize)) {
    FailPicture(name, "]: picture far larger than its image data");
  }

  bitmap.width = header.Width();
  bitmap.height = header.Height();
  try {
    bitmap.pixels.assign(size_t(bitmap.width) * size_t(bitmap.height), 0u);
  } catch (const std::bad_alloc&) {
    FailPicture(name, "]: memory allocation error");
  }
  if (indexed) {
    DecodeIndexed(name, header, source, file.data() + dataEnd, bitmap);
  } else {
    DecodeTrueColour(name, header, source, bitmap);
  }
}
