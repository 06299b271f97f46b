/*
 * Widens the ASCII mode character by character so that _wfopen can take the UTF-16 path.
 */
#include <string>

#include "base/open_file.h"

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(path.c_str(), wideMode.c_str());
}
