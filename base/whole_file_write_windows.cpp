/*
 * Whole-or-nothing writing for Windows. The temporary is opened with _wopen on the UTF-16 name,
 * exclusive and not inherited, then wrapped by _fdopen. The writer's success, a clean close and a
 * rename over the target decide the result, and every failure after creation removes the
 * temporary.
 */
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "base/open_file.h"
#include "base/whole_file_write.h"

namespace {

// Temporary names tried before giving up (others' leftovers).
constexpr int kPartialAttempts = 100;

bool WriteAndClose(std::FILE* file, const std::function<bool(std::FILE*)>& write) {
  const bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file);
  return std::fclose(file) == 0 && written;
}

// The file made by CreatePartialFile, open for writing; not inherited by programs
// the show starts.
int OpenPartial(const std::filesystem::path& target, std::filesystem::path& partial) {
  // The stem carries the process id, as in ".out.png.part-123". Later attempts append "-1" through
  // "-99".
  const std::wstring stem = L"." + target.filename().wstring() + L".part-" + std::to_wstring(_getpid());
  for (int attempt = 0; attempt < kPartialAttempts; ++attempt) {
    partial = target.parent_path() / (attempt == 0 ? stem : stem + L"-" + std::to_wstring(attempt));
    const int fd = _wopen(partial.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                          _S_IREAD | _S_IWRITE);
    // Returns the descriptor, or -1 with errno set when the error is anything but a taken name.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void RemoveQuietly(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) return false;
  // A device or pipe cannot be renamed over, so it is opened and written directly and never
  // removed.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    std::FILE* file = OpenFile(path, "wb");
    return file && WriteAndClose(file, write);
  }
  std::filesystem::path target = path;
  // A link is resolved so that the rename replaces the file it names. If resolving fails, the link
  // path is used.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
    target = std::filesystem::canonical(path, error);
    if (error) target = path;
  }
  std::filesystem::path partial;
  const int fd = OpenPartial(target, partial);
  if (fd < 0) return false;
  std::FILE* file = _fdopen(fd, "wb");
  // If the descriptor cannot become a stream, it is closed and the empty temporary removed.
  if (!file) {
    _close(fd);
    RemoveQuietly(partial);
    return false;
  }
  // Unlike std::rename here, the library's rename replaces an existing target.
  if (WriteAndClose(file, write)) {
    std::filesystem::rename(partial, target, error);
    if (!error) return true;
  }
  RemoveQuietly(partial);
  return false;
}

std::filesystem::path CreatePartialFile(const std::filesystem::path& target) {
  std::filesystem::path partial;
  const int fd = OpenPartial(target, partial);
  if (fd < 0) return {};
  // The descriptor is closed at once: the caller gets only the reserved name and fills the file
  // itself.
  _close(fd);
  return partial;
}
