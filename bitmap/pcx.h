// pcx.h - the PCX picture format as the show reads it.
//
// Two kinds are decoded: 256-colour (one plane of palette indices, the palette in
// the last 768 bytes) and true-colour (three planes: red, green, blue), both
// run-length encoded. Loading goes through the Bitmap constructor (bitmap.h); this
// header is for tools that want to look at a file's header first.
//
//   PcxHeader header;
//   if (ParsePcxHeader(bytes, size, header)) printf("%d x %d\n", header.Width(), header.Height());
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

struct Bitmap;

constexpr size_t kPcxHeaderSize = 128;
constexpr size_t kPcxPaletteSize = 768;  // 256 entries of red, green, blue

// The header values of every file the show reads and writes.
constexpr uint8_t kPcxManufacturer = 10;
constexpr uint8_t kPcxVersion = 5;
constexpr uint8_t kPcxRunLengthEncoding = 1;
constexpr uint8_t kPcxBitsPerPlane = 8;
// In the run-length data a byte with both top bits set counts a run of the next byte,
// 63 at the most.
constexpr uint8_t kPcxRunMarker = 0xC0;
constexpr int kPcxLongestRun = 63;

struct PcxHeader {
  uint8_t manufacturer = 0;  // 10 for every PCX file
  uint8_t version = 0;       // 5: the version that can carry 256 colours
  uint8_t encoding = 0;      // 1: run-length
  uint8_t bitsPerPixel = 0;  // per plane
  uint16_t xmax = 0;         // the window starts at (0, 0): width is xmax + 1
  uint16_t ymax = 0;
  uint8_t planes = 0;          // 1: palette indices, 3: red, green, blue
  uint16_t bytesPerLine = 0;   // per plane, per scan line

  int32_t Width() const { return int32_t(xmax) + 1; }
  int32_t Height() const { return int32_t(ymax) + 1; }
  // Bytes in one decoded scan line, all planes; the format's 16-bit arithmetic wraps.
  uint32_t LineLength() const { return (uint32_t(planes) * bytesPerLine) % 65536u; }
};

// Reads the fields the show uses from the first 128 bytes; false if there are fewer.
bool ParsePcxHeader(const uint8_t* bytes, size_t size, PcxHeader& header);

// Decodes a PCX file already in memory (fuzzers, tests) into `bitmap`, with the same
// checks and messages as loading it by name; `name` is what the messages print.
void DecodePcx(std::string_view name, std::span<const uint8_t> file, Bitmap& bitmap);
