#include <sys/stat.h>

#include "base/asset_file.h"
#include "base/asset_path.h"
#include "base/open_file.h"

AssetFile OpenAssetFile(std::string_view name) {
  // A device name (CON, NUL, a pipe) opens without waiting here; it is refused once
  // open, before anything reads from it.
  AssetFile file(OpenFile(ResolveAssetPath(name), "rb"));
  if (!file) return nullptr;
  struct _stat64 status;
  if (_fstat64(_fileno(file.get()), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return nullptr;
  return file;
}
