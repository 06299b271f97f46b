/*
 * Reads a stream to its end into a byte vector in 64 KiB blocks, and writes a vector to a new or
 * truncated file, counting short writes and close errors as failure.
 */
#include "base/file_bytes.h"

#include <memory>

bool ReadFileBytes(std::FILE* file, std::vector<uint8_t>& bytes) {
  // Sized once where the file can say how long it is; plain files always can.
  const long start = std::ftell(file);
  if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
    const long end = std::ftell(file);
    // Only the remaining length is reserved: start 100 and end 4196 reserve 4096 more. An
    // unseekable stream skips this and grows as it reads.
    if (end > start) bytes.reserve(bytes.size() + static_cast<size_t>(end - start));
    std::fseek(file, start, SEEK_SET);
  }
  uint8_t block[1 << 16];
  size_t got;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
  return !std::ferror(file);
}

bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "wb"), &std::fclose);
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
  return std::fclose(file.release()) == 0 && written;
}
