// new_file.h - a file made only where no file is, kept from the programs the show
// starts (ffmpeg must not hold a half-written file open).
//
//   std::FILE* file = CreateNewFile(folder / ".out.png.part-123");  // nullptr, EEXIST: taken
#pragma once

#include <cstdio>
#include <filesystem>

// Opens `path` for writing in binary when no file of that name exists; nullptr (errno
// set, EEXIST when the name is taken) otherwise.
std::FILE* CreateNewFile(const std::filesystem::path& path);

// This process's number: two shows running at once make different new names with it.
int ProcessNumber();
