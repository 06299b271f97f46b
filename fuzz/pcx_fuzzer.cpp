// Feeds arbitrary bytes to the PCX loader as if they were a picture file. A file the
// loader refuses ends in its fatal message, which unwinds here instead of exiting;
// anything else it must survive: no crash, no read or write outside its buffers, no
// unbounded allocation, no leak.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/fatal.h"
#include "bitmap/bitmap.h"
#include "bitmap/pcx.h"

namespace {

struct Refused {};

// Pictures larger than this are passed over. A header may ask for up to 16 M pixels
// that its data need not describe, and allocating and clearing such a block under the
// sanitizers costs as much as thousands of small inputs; the loader's checks on larger
// pictures are the unit tests' to cover. The budget takes the show's widest picture
// (scroll1, 1801x240 = 432,240 pixels) with room to spare, and seeds/pcx holds one of
// that size and one of the frame's, 320x240.
constexpr uint64_t kPixelBudget = 1024 * 512;

void Unwind(std::string_view) { throw Refused{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FatalHandler installed = SetFatalHandler(&Unwind);
  (void)installed;
  PcxHeader header;
  if (ParsePcxHeader(data, size, header) &&
      uint64_t(header.Width()) * uint64_t(header.Height()) > kPixelBudget) {
    return 0;
  }
  Bitmap bitmap;
  try {
    DecodePcx("data\\gfx\\fuzz.pcx", std::span<const uint8_t>(data, size), bitmap);
  } catch (const Refused&) {
    return 0;
  }
  // A picture that loads is whole: its pixel block matches its size.
  if (bitmap.pixels.size() != size_t(bitmap.width) * size_t(bitmap.height)) __builtin_trap();
  return 0;
}
