// file_rename.h - a finished file given its name, replacing a file there or not.
//
//   const std::string failure = RenameFile(partial, "show.mp4", replace);  // empty when done
#pragma once

#include <filesystem>
#include <string>

// Renames `from` to `to`; a file already at `to` is replaced only when `replace`.
// Empty when done, otherwise why not ("a file of that name appeared meanwhile" when
// one is kept).
std::string RenameFile(const std::filesystem::path& from, const std::filesystem::path& to, bool replace);
