// asset_file.h - opens one of the show's files for reading, plain files only.
//
// A folder, a device or a named pipe may stand under an asset's name. A folder
// opens and then reports nonsense, a device may never end, and opening a pipe waits
// for a writer that may never come, so none of them is opened: the loader reports
// the file as missing instead of hanging.
//
//   AssetFile file = OpenAssetFile("data\\gfx\\zigzag.pcx");
//   if (!file) Fatal(...);   // missing, unreadable or not a plain file
//   std::fread(buffer, 1, size, file.get());
#pragma once

#include <cstdio>
#include <memory>
#include <string_view>

struct AssetFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using AssetFile = std::unique_ptr<std::FILE, AssetFileCloser>;

// `name` as the show writes it; see ResolveAssetPath.
AssetFile OpenAssetFile(std::string_view name);
