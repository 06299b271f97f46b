// path_text.h - file names as UTF-8 text, the same on every system.
//
// A path keeps its name in the system's own characters: bytes on POSIX systems,
// UTF-16 on Windows, where std::filesystem would take a narrow string in the C
// library's locale and refuse to give back a name outside it. Names from the command
// line (UTF-8 everywhere the program runs) become paths here, and paths become text
// for messages here.
//
//   const std::filesystem::path out = PathFromText(*line.recordTo);
//   Fatal(" cannot record [" + PathText(out) + "].");
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

std::filesystem::path PathFromText(std::string_view utf8);
std::string PathText(const std::filesystem::path& path);
