// Feeds arbitrary bytes to the show's own walk over an XM file's layout, the check
// that runs on every module before the music library plays it. It must survive any
// file: no read outside it, no overflow, and no walk longer than the file warrants
// (libFuzzer's -timeout catches one that is not linear in the file's size).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/module/xm_extent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> file(data, size);
  if (!XmFileIsComplete(file)) return 0;
  // What the headers announce does not change with bytes after it: a complete file
  // stays complete with more behind it.
  std::vector<uint8_t> longer(data, data + size);
  longer.push_back(0);
  if (!XmFileIsComplete(longer)) __builtin_trap();
  return 0;
}
