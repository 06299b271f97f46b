// command_line.h - the program's own "--" options, taken out before the show's
// arguments ("nosound", WIDTH HEIGHT FORMAT) go on to the player and the display.
//
//   CommandLine line = ParseCommandLine(argc, argv);
//   if (!line.error.empty()) ...             // print it with the usage, exit 255
//   RunProgram(int(line.showArguments.size()), line.showArguments.data(), platform);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "program/timeline.h"

constexpr int kDefaultRecordFps = 60;
constexpr int kLargestRecordFps = 1000;

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<std::string> dataDir;
  std::optional<std::string> recordTo;  // a .mp4/.mkv video, or a folder of frames
  bool overwrite = false;               // --record may replace an existing video
  int fps = kDefaultRecordFps;
  bool timedemo = false;
  bool fullscreen = false;  // --fullscreen; --window (the default) sets it back
  std::optional<MusicPosition> start;  // the show's own range when absent
  std::optional<MusicPosition> end;
  std::vector<const char*> showArguments;  // program name first, then the rest as given
  std::string error;                        // empty when the line made sense
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// Where the show stops when no --end says otherwise: the start of the last timeline
// row. Without --start it begins with the music.
MusicPosition ShowEndPosition();

// (order, row) pairs compared as the timeline compares them.
bool PositionBefore(const MusicPosition& a, const MusicPosition& b);

extern const char* const kShowUsage;
extern const char* const kShowVersion;
