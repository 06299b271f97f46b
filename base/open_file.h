// open_file.h - a C stream on a file named by a path, whatever characters the name has.
//
// A path's own characters are bytes on POSIX systems and UTF-16 on Windows, where the
// narrow C functions would take the name in the local code page and miss names
// outside it.
//
//   std::FILE* file = OpenFile(folder / "music.wav", "wb");
#pragma once

#include <cstdio>
#include <filesystem>

// As std::fopen does with `mode`; nullptr (errno set) when it cannot.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);
