// show_data.h - the generated data the build leaves beside the programs.
#pragma once

#include <filesystem>

inline std::filesystem::path GeneratedData() { return std::filesystem::path(SHOW_BIN_DIR) / "data"; }
