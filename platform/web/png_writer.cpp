// PNG files without a compression library: the image data goes into stored
// (uncompressed) deflate blocks, which every PNG reader takes. The files are about
// 230 KB a frame; the web build writes them only for recordings made under node.
#include "platform/png_writer.h"

#include <array>
#include <string_view>
#include <cstdio>
#include <vector>

#include "base/whole_file_write.h"

namespace {

constexpr int kBytesPerPixel = 3;
constexpr int kMaxPngSide = 1000000;
constexpr size_t kStoredBlockMax = 65535;  // a stored deflate block's length field is 16 bits
constexpr uint8_t kFilterNone = 0;
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kZlibHeader[] = {0x78, 0x01};  // deflate, 32 KB window, no preset dictionary
constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kAdlerModulus = 65521;

// The CRC-32 table PNG chunks use (reflected polynomial 0xEDB88320), built once on the first call
// and shared by every later chunk.
const std::array<uint32_t, 256>& CrcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// Appends one chunk: the data length big-endian, then type and data, then a CRC over type and data
// only, which is why the CRC starts at typeAt rather than at the length.
void PutChunk(std::vector<uint8_t>& out, std::string_view type, const std::vector<uint8_t>& data) {
  PutBigEndian(out, uint32_t(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = typeAt; i < out.size(); ++i) crc = CrcTable()[(crc ^ out[i]) & 0xFF] ^ (crc >> 8);
  PutBigEndian(out, crc ^ 0xFFFFFFFFu);
}

// Wraps the bytes in a zlib stream of stored blocks, with the Adler-32 of the raw bytes written
// big-endian after the last block. A 320x240 picture gives 240 * (1 + 960) = 230640 bytes: three
// full blocks of 65535 and a last one of 34035.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> out(std::begin(kZlibHeader), std::end(kZlibHeader));
  uint32_t a = 1, b = 0;
  for (uint8_t byte : raw) {
    a = (a + byte) % kAdlerModulus;
    b = (b + a) % kAdlerModulus;
  }
  size_t at = 0;
  do {
    const size_t length = std::min(kStoredBlockMax, raw.size() - at);
    const bool last = at + length == raw.size();
    // Block header byte: the final-block bit and type 0 (stored). The rest pads to the byte
    // boundary, so the length follows at once, low byte first, then its one's complement.
    out.push_back(last ? 1 : 0);
    out.push_back(uint8_t(length));
    out.push_back(uint8_t(length >> 8));
    out.push_back(uint8_t(~length));
    out.push_back(uint8_t(~length >> 8));
    out.insert(out.end(), raw.begin() + long(at), raw.begin() + long(at + length));
    at += length;
  } while (at < raw.size());
  PutBigEndian(out, b << 16 | a);
  return out;
}

}  // namespace

bool WritePng(const std::filesystem::path& path, const uint32_t* pixels, int width, int height) {
  if (!pixels || width < 1 || height < 1 || width > kMaxPngSide || height > kMaxPngSide) return false;
  std::vector<uint8_t> raw;
  raw.reserve(size_t(height) * (1 + size_t(width) * kBytesPerPixel));
  for (int y = 0; y < height; ++y) {
    // Each scanline starts with its filter type; None means the bytes are the pixels themselves.
    raw.push_back(kFilterNone);
    for (const uint32_t* p = pixels + size_t(y) * size_t(width); p != pixels + size_t(y + 1) * size_t(width); ++p) {
      // Red, green and blue from 0x00RRGGBB, with the top byte left out.
      raw.push_back(uint8_t(*p >> 16));
      raw.push_back(uint8_t(*p >> 8));
      raw.push_back(uint8_t(*p));
    }
  }
  std::vector<uint8_t> header;
  PutBigEndian(header, uint32_t(width));
  PutBigEndian(header, uint32_t(height));
  // Bit depth and colour type, then compression method 0, filter method 0 and no interlacing.
  header.insert(header.end(), {kBitDepth, kColourTypeRgb, 0, 0, 0});

  std::vector<uint8_t> file(std::begin(kSignature), std::end(kSignature));
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", StoredZlib(raw));
  PutChunk(file, "IEND", {});
  // The whole file is built in memory first. The writer returns false on a short fwrite, so a
  // failed write does not replace an existing file with a partial one.
  return WriteWholeFile(path, [&](std::FILE* out) {
    return std::fwrite(file.data(), 1, file.size(), out) == file.size();
  });
}
