#include "platform/desktop/file_rename.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace {

// rename() that keeps a file already at `to`: EEXIST then. Where the file system
// cannot rename that way, a hard link does the same; where it has no links either,
// the name is checked just before the rename.
int RenameKeeping(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno == EEXIST) return -1;
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) return errno = EEXIST, -1;
  return rename(from.c_str(), to.c_str());
}

}  // namespace

std::string RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
  const int renamed = replace ? rename(from.c_str(), to.c_str()) : RenameKeeping(from, to);
  if (renamed == 0) return "";
  return errno == EEXIST ? "a file of that name appeared meanwhile" : std::strerror(errno);
}
