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

void Unwind(std::string_view) { throw Refused{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const FatalHandler installed = SetFatalHandler(&Unwind);
  (void)installed;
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
