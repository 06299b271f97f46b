// whole_file_write.h - a file that appears whole or not at all.
//
// The bytes go to a new hidden file beside the target (".NAME.part-PID"), which is
// renamed over the target once written and closed; on any failure that file alone is
// removed, so an existing file of the name stays as it was. A target that exists and
// is no regular file (a device, a pipe) cannot be renamed over: it is written in
// place and never removed. A link to a file has the file it names replaced.
//
//   bool done = WriteWholeFile("out.png", [&](std::FILE* file) { return Encode(file); });
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>

// `write` puts the contents into the open file and says whether it could; true when
// it did and the file now holds them under its name.
bool WriteWholeFile(const std::filesystem::path& path, const std::function<bool(std::FILE*)>& write);

// A new, empty file beside `target` under the temporary name above, made so that no
// other file is taken for it; empty (errno set) when the folder takes no new file.
// For writers that fill it some other way and rename it themselves.
std::filesystem::path CreatePartialFile(const std::filesystem::path& target);
