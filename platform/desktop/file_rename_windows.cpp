#include <windows.h>

#include "platform/desktop/file_rename.h"

std::string RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace) {
  // Without the replacing flag, Windows refuses to rename over an existing file.
  const DWORD flags = replace ? MOVEFILE_REPLACE_EXISTING : 0;
  if (MoveFileExW(from.c_str(), to.c_str(), flags)) return "";
  const DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return "a file of that name appeared meanwhile";
  return "Windows error " + std::to_string(error);
}
