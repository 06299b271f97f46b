// The names --record turns into a video, the same on every build: the web build finds
// no ffmpeg but must still tell a video name from a folder to refuse it.
#include "platform/video_encoder.h"

#include <algorithm>
#include <cctype>
#include <string>

bool IsVideoName(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return extension == ".mp4" || extension == ".mkv";
}
