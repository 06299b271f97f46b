#include "platform/module/xm_extent.h"

namespace {

// Byte offsets of the XM layout.
constexpr uint64_t kVersionAt = 58;
constexpr uint32_t kVersionWalked = 0x0104;  // every XM since 1994: patterns, then instruments
constexpr uint64_t kSongHeaderStart = 60;    // after id text, title, tracker name, version
constexpr uint64_t kPatternCountAt = 70;
constexpr uint64_t kInstrumentCountAt = 72;
constexpr uint64_t kSongFieldsEnd = 74;
constexpr uint64_t kPatternHeaderBytes = 9;  // length 4, packing 1, rows 2, packed size 2
constexpr uint64_t kPatternPackedSizeAt = 7;
constexpr uint64_t kInstrumentSampleCountAt = 27;
constexpr uint64_t kSampleHeaderSizeAt = 29;
constexpr uint64_t kSampleTypeAt = 14;
constexpr uint64_t kSamplePackingAt = 17;  // the header's reserved byte
constexpr uint64_t kSampleFieldsEnd = 18;
// Samples stored as 4-bit deltas (a tracker extension, marked in the reserved byte)
// take half their length plus a 16-byte table; only 8-bit mono samples are packed so.
constexpr uint8_t kAdpcmMarker = 0xAD;
constexpr uint8_t kSixteenBitOrStereo = 0x30;
constexpr uint64_t kAdpcmTableBytes = 16;

class Layout {
 public:
  explicit Layout(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Has(uint64_t at, uint64_t count) const { return at <= bytes_.size() && count <= bytes_.size() - at; }
  uint32_t U16(uint64_t at) const { return uint32_t(bytes_[at]) | uint32_t(bytes_[at + 1]) << 8; }
  uint32_t U32(uint64_t at) const { return U16(at) | U16(at + 2) << 16; }
  uint8_t U8(uint64_t at) const { return bytes_[at]; }

 private:
  std::span<const uint8_t> bytes_;
};

// The bytes of sample data that the sample header at `at` announces.
uint64_t SampleDataBytes(const Layout& file, uint64_t at) {
  const uint64_t length = file.U32(at);
  const bool packed =
      file.U8(at + kSamplePackingAt) == kAdpcmMarker && !(file.U8(at + kSampleTypeAt) & kSixteenBitOrStereo);
  return packed ? (length + 1) / 2 + kAdpcmTableBytes : length;
}

}  // namespace

bool XmFileIsComplete(std::span<const uint8_t> bytes) {
  const Layout file(bytes);
  if (!file.Has(0, kSongFieldsEnd)) return false;
  // The first versions order and size their headers differently; such files are
  // taken as the music library reads them.
  if (file.U16(kVersionAt) != kVersionWalked) return true;
  const uint32_t patterns = file.U16(kPatternCountAt);
  const uint32_t instruments = file.U16(kInstrumentCountAt);
  // Each offset is checked against the file before the next step, which adds less
  // than 2^49 to it, so 64 bits never wrap.
  uint64_t at = kSongHeaderStart + file.U32(kSongHeaderStart);
  for (uint32_t p = 0; p < patterns; ++p) {
    if (!file.Has(at, kPatternHeaderBytes)) return false;
    at += uint64_t(file.U32(at)) + file.U16(at + kPatternPackedSizeAt);
  }
  for (uint32_t i = 0; i < instruments; ++i) {
    if (!file.Has(at, kInstrumentSampleCountAt + 2)) return false;
    const uint64_t instrumentBytes = file.U32(at);
    const uint32_t samples = file.U16(at + kInstrumentSampleCountAt);
    if (samples == 0) {
      at += instrumentBytes;
      continue;
    }
    if (!file.Has(at, kSampleHeaderSizeAt + 4)) return false;
    const uint64_t sampleHeaderBytes = file.U32(at + kSampleHeaderSizeAt);
    at += instrumentBytes;
    if (!file.Has(at, kSampleFieldsEnd)) return false;
    uint64_t sampleData = 0;
    if (sampleHeaderBytes == 0) {
      // Every header of the instrument lies at the same place: one counts for all.
      // Walking them would take up to 65,535 steps per instrument, billions in all
      // for a file of a few hundred bytes.
      sampleData = samples * SampleDataBytes(file, at);
    } else {
      // Each step moves past a header that must lie in the file: all of them together
      // take no more steps than the file has bytes.
      for (uint32_t s = 0; s < samples; ++s) {
        if (!file.Has(at, kSampleFieldsEnd)) return false;
        sampleData += SampleDataBytes(file, at);
        at += sampleHeaderBytes;
      }
    }
    at += sampleData;
  }
  return file.Has(0, at);
}
