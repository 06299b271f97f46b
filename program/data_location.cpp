#include "program/data_location.h"

#include <system_error>

#include "base/fatal.h"
#include "base/path_text.h"
#include "program/program_path.h"

std::filesystem::path FindDataFolder(const std::optional<std::string>& chosen) {
  std::error_code error;
  if (chosen) {
    // Named here, since the loaders would name only the first file they missed.
    const std::filesystem::path folder = PathFromText(*chosen);
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status)) {
      Fatal(" cannot read the show's files from [" + *chosen + "]: no such folder.");
    }
    if (!std::filesystem::is_directory(status)) {
      Fatal(" cannot read the show's files from [" + *chosen + "]: it is not a folder.");
    }
    return folder;
  }
  const std::filesystem::path here = "data";
  if (std::filesystem::is_directory(here, error)) return here;
  const std::filesystem::path program = ProgramPath();
  if (!program.empty()) {
    const std::filesystem::path beside = program.parent_path() / "data";
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
  return here;  // the loaders then name the file they could not find
}
