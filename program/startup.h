// startup.h - the program from greeting to shutdown, on whatever platform it is given.
//
// The real program passes the SDL window, the system's music player and the
// terminal; tests and the offline renderer pass an in-memory display and an offline
// or scripted player, and so run exactly the same start-up, main loop and shutdown:
//
//   ShowPlatform platform = RealPlatform();
//   return RunProgram(argc, argv, platform);   // 0 at the end; failures exit 255
//
// RunProgram is three calls, for a host that owns the loop itself (a browser's
// animation-frame callback runs one turn per call and never blocks):
//
//   std::unique_ptr<RunningShow> show = BeginShow(argc, argv, platform);  // greeting .. playback
//   while (ShowOneFrame(*show)) platform.waitForFrame(show->TimeToNextFrame());
//   return FinishShow(std::move(show));                                  // shutdown: 0
//
// ShowOneFrame is one turn of the main loop (run_show.h), or, while the show runs
// unseen up to a later start, one slice of that run-up; it draws and presents a
// frame when one is due on the show frame clock and otherwise only tests the keys
// and gives the player its idle call; false once a key or the last timeline row has
// ended the show. Every failure on the way exits 255 with its message.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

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
  // A later start: the show runs unseen from the beginning up to there before the
  // player starts (fast_forward.h). The player itself is made to begin there too.
  std::optional<MusicPosition> fastForwardTo;
  // When set, that run-up goes one slice of a few ms per ShowOneFrame turn, after
  // keyWaiting has been asked (a key ends it as it ends the show), and this is called
  // after each slice with how far it is, 0 to 1: the window draws its progress bar.
  // Empty: the run-up goes in one go within BeginShow (offline).
  std::function<void(DisplayConsole&, double fraction)> showRunUp;
  // RunProgram calls it after a turn that drew nothing, with the music time until the
  // next frame; empty: no waiting (offline, where every turn draws).
  std::function<void(std::chrono::nanoseconds)> waitForFrame;
};

class RunningShow {
 public:
  virtual ~RunningShow() = default;
  // Music time until the next frame is due; zero after a turn that drew.
  virtual std::chrono::nanoseconds TimeToNextFrame() const = 0;
};

// argv holds the program name and the show's own arguments ("nosound", WIDTH HEIGHT
// FORMAT); options beginning with "--" have been taken out already.
std::unique_ptr<RunningShow> BeginShow(int argc, const char* const* argv, const ShowPlatform& platform);
bool ShowOneFrame(RunningShow& show);
// True when the last ShowOneFrame drew and presented a show frame: not a slice of
// the run-up to a later start, a turn that waited, or one a key ended.
bool ShowDrewFrame(const RunningShow& show);
int FinishShow(std::unique_ptr<RunningShow> show);

int RunProgram(int argc, const char* const* argv, const ShowPlatform& platform);
