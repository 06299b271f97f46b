// show - the program: options, then the show on the real window, sound and keyboard,
// or rendered offline to a video or a timing table.
#include <cstdio>

#include "base/asset_path.h"
#include "base/standard_output.h"
#include "platform/console_input.h"
#include "platform/display.h"
#include "program/command_line.h"
#include "program/data_location.h"
#include "program/frame_wait.h"
#include "program/module_position.h"
#include "program/real_platform.h"
#include "program/record.h"
#include "program/startup.h"
#include "program/timedemo.h"
#include "program/timeline_fit.h"

namespace {

constexpr int kFailureStatus = 255;

// A result that did not reach standard output is a failure, said on standard error.
int ResultStatus(int status, const char* result) {
  if (StandardOutputWritten()) return status;
  std::fprintf(stderr, "show: could not write %s to standard output\n", result);
  return kFailureStatus;
}

}  // namespace

int main(int argc, char** argv) {
  GuardStandardStreams();
  const CommandLine line = ParseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "show: %s\n\n%s", line.error.c_str(), kShowUsage);
    return kFailureStatus;
  }
  if (line.help) {
    std::fputs(kShowUsage, stdout);
    return ResultStatus(0, "the usage");
  }
  if (line.version) {
    std::puts(kShowVersion);
    return ResultStatus(0, "the version");
  }
  SetDataRoot(FindDataFolder(line.dataDir));
  WarnOfMissingTimelinePositions();
  if (line.recordTo) return RecordShow(line);
  if (line.timedemo) return ResultStatus(RunTimedemo(line), "the timedemo table");
  CheckModulePositions(line.start, line.end);
  SetWindowFullscreen(line.fullscreen);
  HideTypedKeys();
  ShowPlatform platform = RealPlatform(line);
  // Between frames the loop sleeps instead of spinning; a display with vsync has
  // already held it in the present.
  platform.waitForFrame = WaitForNextFrame;
  return RunProgram(int(line.showArguments.size()), line.showArguments.data(), platform);
}
