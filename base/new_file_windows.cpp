/*
 * Exclusive creation for Windows: _wopen takes the UTF-16 path and _O_NOINHERIT keeps started
 * programs from holding it. A failed _fdopen removes the file and keeps its errno.
 */
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "base/new_file.h"

std::FILE* CreateNewFile(const std::filesystem::path& path) {
  const int fd = _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
  if (fd < 0) return nullptr;
  std::FILE* file = _fdopen(fd, "wb");
  if (file) return file;
  const int error = errno;
  _close(fd);
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  errno = error;
  return nullptr;
}

int ProcessNumber() { return _getpid(); }
