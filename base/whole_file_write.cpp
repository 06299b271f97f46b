#include "base/whole_file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace {

// Temporary names tried before giving up (others' leftovers).
constexpr int kPartialAttempts = 100;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file

bool WriteAndClose(std::FILE* file, const std::function<bool(std::FILE*)>& write) {
  const bool written = write(file) && std::fflush(file) == 0 && !std::ferror(file);
  return std::fclose(file) == 0 && written;
}

// The file made by CreatePartialFile, open for writing.
int OpenPartial(const std::filesystem::path& target, std::filesystem::path& partial) {
  const std::string stem = "." + target.filename().string() + ".part-" + std::to_string(getpid());
  for (int attempt = 0; attempt < kPartialAttempts; ++attempt) {
    partial = target.parent_path() / (attempt == 0 ? stem : stem + "-" + std::to_string(attempt));
    const int fd = open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

bool WriteWholeFile(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) return false;
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    return file && WriteAndClose(file, write);
  }
  std::filesystem::path target = path;
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
    target = std::filesystem::canonical(path, error);
    if (error) target = path;
  }
  std::filesystem::path partial;
  const int fd = OpenPartial(target, partial);
  if (fd < 0) return false;
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    close(fd);
    unlink(partial.c_str());
    return false;
  }
  if (WriteAndClose(file, write) && std::rename(partial.c_str(), target.c_str()) == 0) return true;
  unlink(partial.c_str());
  return false;
}

std::filesystem::path CreatePartialFile(const std::filesystem::path& target) {
  std::filesystem::path partial;
  const int fd = OpenPartial(target, partial);
  if (fd < 0) return {};
  close(fd);
  return partial;
}
