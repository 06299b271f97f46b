// contact_sheet.h - one PNG showing every picture and every scene of a data folder.
//
// The layout is fixed, so the sheet is always kSheetWidth x kSheetHeight whatever the
// pictures' sizes; kSheetLayout describes it for showtool --help. Pictures are scaled
// by whole factors into their boxes; scenes are drawn by the renderer at full size.
//
//   if (!WriteContactSheet("build/bin/data", "sheet.png")) ...;  // the PNG could not be written
#pragma once

#include <filesystem>

constexpr int kSheetWidth = 2040;
constexpr int kSheetHeight = 2952;

extern const char* const kSheetLayout;

// A missing data folder, picture or scene, or an environment map that is not 256x256,
// ends the program with a message naming it and exit status 255.
bool WriteContactSheet(const std::filesystem::path& dataDir, const std::filesystem::path& out);
