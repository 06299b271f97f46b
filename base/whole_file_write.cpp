/*
 * Writes a file through a hidden temporary beside the target, which is renamed over it only after
 * the writer, the flush and the close all succeed. OpenPartial picks the temporary name,
 * WriteAndClose runs the writer and reports any failure, and each failure after creation removes
 * the temporary. Existing targets that are not regular files are written in place.
 */
#include "base/whole_file_write.h"

#include <cerrno>
#include <string>
#include <system_error>

#include "base/new_file.h"
#include "base/open_file.h"

namespace {

// Temporary names tried before giving up (others' leftovers).
constexpr int kPartialAttempts = 100;

bool WriteAndClose(std::FILE* file, const std::function<bool(std::FILE*)>& write) {
  // The flush is checked so that a buffered write error counts. fclose runs even when writing
  // failed, so the stream is released either way.
  const bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file);
  return std::fclose(file) == 0 && written;
}

// The file made by CreatePartialFile, open for writing.
std::FILE* OpenPartial(const std::filesystem::path& target, std::filesystem::path& partial) {
  std::filesystem::path stem = ".";
  stem += target.filename();
  stem += ".part-";
  stem += std::to_string(ProcessNumber());
  // Names run ".out.png.part-123", then ".out.png.part-123-1" up to "-99". Only EEXIST moves on to
  // the next name.
  for (int attempt = 0; attempt < kPartialAttempts; ++attempt) {
    std::filesystem::path name = stem;
    if (attempt > 0) {
      name += "-";
      name += std::to_string(attempt);
    }
    partial = target.parent_path() / name;
    std::FILE* file = CreateNewFile(partial);
    // Any other error, such as a missing folder or no permission, ends the search with errno left
    // from CreateNewFile.
    if (file || errno != EEXIST) return file;
  }
  return nullptr;
}

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  // A directory cannot be replaced by a file.
  if (std::filesystem::is_directory(status)) return false;
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    std::FILE* file = OpenFile(path, "wb");
    return file && WriteAndClose(file, write);
  }
  std::filesystem::path target = path;
  // A symlink is resolved so that the temporary lands beside the real file and the rename replaces
  // that file, not the link. If resolving fails, the link path itself is used.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
    target = std::filesystem::canonical(path, error);
    if (error) target = path;
  }
  std::filesystem::path partial;
  std::FILE* file = OpenPartial(target, partial);
  if (!file) return false;
  // Renaming replaces a file of the target's name on every system (the C library's
  // rename on Windows would refuse).
  if (WriteAndClose(file, write)) {
    std::filesystem::rename(partial, target, error);
    if (!error) return true;
  }
  RemoveQuietly(partial);
  return false;
}

std::filesystem::path CreatePartialFile(const std::filesystem::path& target) {
  std::filesystem::path partial;
  std::FILE* file = OpenPartial(target, partial);
  if (!file) return {};
  std::fclose(file);
  return partial;
}
