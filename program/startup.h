// startup.h - the program from greeting to shutdown, on whatever platform it is given.
//
// The real program passes the SDL window, the system's music player and the
// terminal; tests and the offline renderer pass an in-memory display and an offline
// or scripted player, and so run exactly the same start-up, main loop and shutdown:
//
//   ShowPlatform platform = RealPlatform();
//   return RunProgram(argc, argv, platform);   // 0 at the end; failures exit 255
#pragma once

#include <functional>
#include <memory>

#include "program/run_show.h"

class MusicPlayer;
class DisplayConsole;

struct ShowPlatform {
  std::function<std::unique_ptr<MusicPlayer>()> makePlayer;
  std::function<std::unique_ptr<DisplayConsole>(int argc, const char* const* argv)> makeConsole;
  KeyTest keyWaiting;
  std::function<int()> readKey;  // one key, no echo, no Enter; kNoKey at end of input
  // Called with the console once the surface exists, before playback starts.
  std::function<void(DisplayConsole&)> onConsoleReady;
};

// argv holds the program name and the show's own arguments ("nosound", WIDTH HEIGHT
// FORMAT); options beginning with "--" have been taken out already.
int RunProgram(int argc, const char* const* argv, const ShowPlatform& platform);
