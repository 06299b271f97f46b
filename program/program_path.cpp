/*
 * Resolves the /proc/self/exe link to the program's file; a failed read gives an empty path.
 */
#include "program/program_path.h"

#include <system_error>

std::filesystem::path ProgramPath() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program;
}
