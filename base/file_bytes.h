// file_bytes.h - a whole file in or out as bytes, for the loaders and the writers.
//
//   AssetFile file = OpenAssetFile(name);
//   std::vector<uint8_t> bytes;
//   if (!ReadFileBytes(file.get(), bytes)) ...      // a read error
//   if (!WriteFileBytes("out/x.3ds", bytes)) ...    // not created, short or not closed
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

// Everything from the file's position to its end, appended to `bytes`; false on a
// read error (what was read before it stays in `bytes`).
bool ReadFileBytes(std::FILE* file, std::vector<uint8_t>& bytes);

// Creates or replaces the file; true only when every byte was written and the file
// closed without an error.
bool WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
