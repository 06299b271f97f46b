// gendata.h - the show's data generator: every picture, scene and the music.
//
// Each writer puts its files under the data folder it is given, deterministically
// (fixed seeds, same bytes on every run), in the formats the show's loaders read.
//
//   gendata build/bin/data   writes gfx/*.pcx, 3ds/scene1.3ds .. scene9.3ds, module.xm
#pragma once

#include <filesystem>

void WritePictures(const std::filesystem::path& dataDir);  // gfx/*.pcx
void WriteScenes(const std::filesystem::path& dataDir);    // 3ds/scene1.3ds .. scene9.3ds
void WriteMusic(const std::filesystem::path& dataDir);     // module.xm
