#include <windows.h>

#include <string>

#include "program/program_path.h"

std::filesystem::path ProgramPath() {
  // The longest path Windows hands out, so a name of any length fits.
  constexpr DWORD kLongestPath = 32768;
  std::wstring path(kLongestPath, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), kLongestPath);
  if (length == 0 || length >= kLongestPath) return {};
  path.resize(length);
  return path;
}
