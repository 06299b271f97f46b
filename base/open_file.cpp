/*
 * On POSIX, the path's own bytes go straight to fopen.
 */
#include "base/open_file.h"

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }
