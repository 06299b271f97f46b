// show - the program: options, then the show on the real window, sound and keyboard,
// or rendered offline to a video or a timing table.
#include <cstdio>

#include "base/asset_path.h"
#include "base/standard_output.h"
#include "platform/console_input.h"
#include "platform/desktop/display_window.h"
#include "platform/display.h"
#include "platform/music_player.h"
#include "program/command_line.h"
#include "program/data_location.h"
#include "program/frame_wait.h"
#include "program/module_position.h"
#include "program/record.h"
#include "program/startup.h"
#include "program/timedemo.h"

namespace {

constexpr int kFailureStatus = 255;

// The window, the speakers and the keyboard. A range of the music plays as a part of
// the show: the show runs unseen up to --start, the player begins there as if it had
// played all along, and the loop ends like on a key press once a frame has shown the
// --end position. Keys typed before the show begins do not count.
ShowPlatform RealPlatform(const CommandLine& line) {
  ShowPlatform platform;
  const MusicPosition start = line.start.value_or(MusicPosition{});
  platform.makePlayer = [start] { return MakeMusicPlayer(PackMusicPosition(start.order, start.row)); };
  platform.makeConsole = [](int argc, const char* const* argv) { return CreateWindowDisplay(argc, argv); };
  platform.keyWaiting = [end = line.end, first = true]() mutable {
    if (first) DiscardWaitingKeys();
    first = false;
    return KeyWaiting() || (end && !PositionBefore(musicPosition, *end));
  };
  platform.readKey = [] { return ReadKey(); };
  platform.fastForwardTo = line.start;
  // Between frames the loop sleeps instead of spinning; a display with vsync has
  // already held it in the present.
  platform.waitForFrame = WaitForNextFrame;
  return platform;
}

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
  if (line.recordTo) return RecordShow(line);
  if (line.timedemo) return ResultStatus(RunTimedemo(line), "the timedemo table");
  CheckModulePositions(line.start, line.end);
  SetWindowFullscreen(line.fullscreen);
  return RunProgram(int(line.showArguments.size()), line.showArguments.data(), RealPlatform(line));
}
