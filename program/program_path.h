// program_path.h - where the running program's file is, for the data beside it.
//
//   std::filesystem::path beside = ProgramPath().parent_path() / "data";
#pragma once

#include <filesystem>

// The running program's file; empty when the system does not say.
std::filesystem::path ProgramPath();
