#include "program/data_location.h"

#include <system_error>

std::filesystem::path FindDataFolder(const std::optional<std::string>& chosen) {
  if (chosen) return *chosen;
  std::error_code error;
  const std::filesystem::path here = "data";
  if (std::filesystem::is_directory(here, error)) return here;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    const std::filesystem::path beside = program.parent_path() / "data";
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
  return here;  // the loaders then name the file they could not find
}
