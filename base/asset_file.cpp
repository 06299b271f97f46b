/*
 * Opens an asset by its show name as a stdio stream and refuses anything but a regular file. Every
 * failed step yields an empty AssetFile.
 */
#include "base/asset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/asset_path.h"

AssetFile OpenAssetFile(std::string_view name) {
  // Without O_NONBLOCK, opening a pipe would wait here for its writer.
  const int descriptor = open(ResolveAssetPath(name).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status;
  const int flags = fcntl(descriptor, F_GETFL);
  // Blocking is restored before the stream is made, so the stream behaves like one opened
  // normally.
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(descriptor);
    return nullptr;
  }
  std::FILE* file = fdopen(descriptor, "rb");
  if (!file) close(descriptor);
  return AssetFile(file);
}
