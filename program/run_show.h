// run_show.h - the show's heartbeat, one turn of the main loop at a time.
//
// A turn: stop if a key is waiting; give the player its idle call; read the clock;
// when the show frame clock says frame k is due, take the music position at k's
// time and the show clock k/60 s (ReadFrameMusic: the window draws what a recording
// draws), call every timeline row active there, in table order, present, and stop
// if the last row asked to. A turn with no frame due draws and presents
// nothing: the display keeps the last picture, and the caller may wait for
// SecondsToNextFrame() before the next turn.
//
//   ShowLoop loop(player, console, KeyWaiting);
//   for (ShowTurn turn; (turn = loop.Turn()) != ShowTurn::kEnded;) { pace }
//   RunShow(player, console, noKeys, testTimeline);   // every turn, no waiting
#pragma once

#include <functional>
#include <span>

#include "platform/music_player.h"
#include "program/show_frame_clock.h"
#include "program/timeline.h"

class DisplayConsole;

using KeyTest = std::function<bool()>;

// ShowClock's unit: the player's clock counts 1/65536 s.
constexpr double kShowClockUnit = 1.0 / kMusicClockOne;

// Sets musicPosition (two queries, row first) and ShowClock from the player.
void ReadMusic(MusicPlayer& player);
// The clock at the start of show frame `frame`, k/60 s, in the player's units (the
// offline player's clock there, whatever its rate, as long as 60 divides it).
int32_t FrameClock(int64_t frame);
// Sets musicPosition and ShowClock to those of show frame `frame`: what a recording
// draws that frame with.
void ReadFrameMusic(MusicPlayer& player, int64_t frame);
// Calls the routine of every row active at musicPosition, in table order.
void RunActiveParts(std::span<const TimelineEntry> timeline);

enum class ShowTurn { kDrawn, kWaiting, kEnded };

class ShowLoop {
 public:
  ShowLoop(MusicPlayer& player, DisplayConsole& console, KeyTest keyWaiting,
           std::span<const TimelineEntry> timeline = Timeline);

  ShowTurn Turn();
  // Seconds of music until the next frame is due, as of the last turn.
  double SecondsToNextFrame() const;
  ShowFrameClock& frames() { return frames_; }

 private:
  MusicPlayer& player_;
  DisplayConsole& console_;
  KeyTest keyWaiting_;
  std::span<const TimelineEntry> timeline_;
  ShowFrameClock frames_;
  int32_t lastClock_ = 0;
};

// Turns until the show ends, without waiting in between.
void RunShow(MusicPlayer& player, DisplayConsole& console, const KeyTest& keyWaiting,
             std::span<const TimelineEntry> timeline = Timeline);
