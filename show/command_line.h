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

struct CommandLine {
  bool help = false;
  bool version = false;
  std::optional<std::string> dataDir;
  std::vector<const char*> showArguments;  // program name first, then the rest as given
  std::string error;                        // empty when the line made sense
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

extern const char* const kShowUsage;
extern const char* const kShowVersion;
