// asset_path.h - where the show's asset names point on this machine.
//
// The show names its files as it always has, "data\gfx\zigzag.pcx", and prints them
// that way in its messages. Opening one goes through ResolveAssetPath, which turns
// the backslashes into this platform's separator and puts the leading "data" folder
// where SetDataRoot says (the working directory's data/ unless told otherwise).
//
//   SetDataRoot("/opt/show/data");
//   std::FILE* f = std::fopen(ResolveAssetPath("data\\3ds\\scene1.3ds").c_str(), "rb");
#pragma once

#include <filesystem>
#include <string_view>

void SetDataRoot(const std::filesystem::path& root);
const std::filesystem::path& DataRoot();

std::filesystem::path ResolveAssetPath(std::string_view name);
