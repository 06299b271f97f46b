/*
 * Builds the desktop or browser platform: the player starts at --start, or at the beginning
 * without one, and the console is the window display. The key test also reports true once a
 * frame's music position reaches --end, so the show ends there.
 */
#include "program/real_platform.h"

#include "platform/console_input.h"
#include "platform/display.h"
#include "platform/music_player.h"
#include "program/run_up_bar.h"
#include "program/timeline.h"

ShowPlatform RealPlatform(const CommandLine& line) {
  ShowPlatform platform;
  const MusicPosition start = line.start.value_or(MusicPosition{});
  platform.makePlayer = [start] { return MakeMusicPlayer(PackMusicPosition(start.order, start.row)); };
  platform.makeConsole = [](int argc, const char* const* argv) { return CreateWindowDisplay(argc, argv); };
  platform.keyWaiting = [end = line.end, first = true]() mutable {
    // Only the first call discards keys already waiting, so keys typed before the show starts
    // never end it.
    if (first) DiscardWaitingKeys();
    first = false;
    return KeyWaiting() || (end && !PositionBefore(musicPosition, *end));
  };
  platform.readKey = [] { return ReadKey(); };
  platform.fastForwardTo = line.start;
  platform.showRunUp = [bar = RunUpBar()](DisplayConsole& console, double fraction) mutable {
    bar.Show(console, fraction);
  };
  return platform;
}
