/*
 * Creates a file exclusively with O_EXCL, closed on exec, and wraps it in a stdio stream. If
 * wrapping fails, the new file is removed and the original errno restored.
 */
#include "base/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file

}  // namespace

std::FILE* CreateNewFile(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return nullptr;
  std::FILE* file = fdopen(fd, "wb");
  if (file) return file;
  const int error = errno;
  close(fd);
  unlink(path.c_str());
  errno = error;
  return nullptr;
}

int ProcessNumber() { return int(getpid()); }
