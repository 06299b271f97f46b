/*
 * Writes interleaved 16-bit PCM to a WAV file in three steps: Open writes a 44-byte header with
 * zero sizes, Add appends samples as little-endian bytes and counts them, and Close seeks back to
 * rewrite the header with the final sizes. A failed write sets failed_, after which Add and Close
 * return false.
 */
#include "program/wav_writer.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/open_file.h"

namespace {

constexpr size_t kHeaderBytes = 44;
constexpr uint32_t kFormatChunkBytes = 16;
constexpr uint16_t kPcmFormat = 1;
constexpr uint16_t kBitsPerSample = 16;
// 4096 bytes hold 2048 samples per fwrite.
constexpr size_t kChunkBytes = 4096;  // samples are converted to little-endian bytes in pieces this big

// A RIFF size field cannot hold more.
constexpr uint64_t kLargestData = std::numeric_limits<uint32_t>::max() - (kHeaderBytes - 8);

// Least significant byte first, whatever the host's byte order.
void Put16(uint8_t* at, uint16_t value) {
  at[0] = uint8_t(value);
  at[1] = uint8_t(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
  Put16(at, uint16_t(value));
  Put16(at + 2, uint16_t(value >> 16));
}

// For 44100 Hz stereo: blockAlign 4, byte rate 176400, RIFF size 36 + dataBytes.
std::array<uint8_t, kHeaderBytes> Header(int sampleRate, int channels, uint32_t dataBytes) {
  std::array<uint8_t, kHeaderBytes> header{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                           'f', 'm', 't', ' ', 0, 0, 0, 0, 0, 0, 0, 0,
                                           0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0,
                                           'd', 'a', 't', 'a', 0, 0, 0, 0};
  const uint16_t blockAlign = uint16_t(channels * kBitsPerSample / 8);
  Put32(&header[4], uint32_t(kHeaderBytes - 8) + dataBytes);
  Put32(&header[16], kFormatChunkBytes);
  Put16(&header[20], kPcmFormat);
  Put16(&header[22], uint16_t(channels));
  Put32(&header[24], uint32_t(sampleRate));
  Put32(&header[28], uint32_t(sampleRate) * blockAlign);
  Put16(&header[32], blockAlign);
  Put16(&header[34], kBitsPerSample);
  Put32(&header[40], dataBytes);
  return header;
}

}  // namespace

WavWriter::~WavWriter() {
  if (file_) std::fclose(file_);
}

bool WavWriter::Open(const std::filesystem::path& path, int sampleRate, int channels) {
  // A second Open while a file is open is refused, as are non-positive rates or channel counts.
  if (file_ || sampleRate <= 0 || channels <= 0) return false;
  file_ = OpenFile(path, "wb");
  if (!file_) return false;
  sampleRate_ = sampleRate;
  channels_ = channels;
  dataBytes_ = 0;
  const auto header = Header(sampleRate, channels, 0);
  // Assigned, not or-ed, so a new Open clears a failure from an earlier file.
  failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  return !failed_;
}

bool WavWriter::Add(std::span<const int16_t> samples) {
  // A span that is not whole frames is refused without marking the writer failed; an empty span
  // returns true.
  if (!file_ || failed_ || samples.size() % size_t(channels_) != 0) return false;
  // Checked before writing, so an oversized span writes nothing but fails the writer.
  if (dataBytes_ + samples.size() * 2 > kLargestData) return failed_ = true, false;
  std::array<uint8_t, kChunkBytes> bytes;
  while (!samples.empty()) {
    const size_t count = std::min(samples.size(), kChunkBytes / 2);
    // The cast keeps a negative sample's two's-complement bits.
    for (size_t i = 0; i < count; ++i) Put16(&bytes[2 * i], uint16_t(samples[i]));
    if (std::fwrite(bytes.data(), 1, count * 2, file_) != count * 2) return failed_ = true, false;
    dataBytes_ += count * 2;
    samples = samples.subspan(count);
  }
  return true;
}

bool WavWriter::Close() {
  if (!file_) return false;
  // Add keeps dataBytes_ within kLargestData, so the narrowing loses nothing.
  const auto header = Header(sampleRate_, channels_, uint32_t(dataBytes_));
  bool written = !failed_ && std::fseek(file_, 0, SEEK_SET) == 0 &&
                 std::fwrite(header.data(), 1, header.size(), file_) == header.size();
  // fclose runs even when the header was not rewritten; clearing file_ stops the destructor
  // closing it again.
  written = std::fclose(file_) == 0 && written;
  file_ = nullptr;
  return written;
}
