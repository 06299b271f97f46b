// data_location.h - finds the folder the show's files are read from.
//
// A folder named on the command line wins (one that is missing or no folder ends the
// program with a message naming it); otherwise data/ in the working directory, and
// failing that data/ beside the program.
//
//   SetDataRoot(FindDataFolder(line.dataDir));
#pragma once

#include <filesystem>
#include <optional>
#include <string>

std::filesystem::path FindDataFolder(const std::optional<std::string>& chosen);
