// offline_show.h - the show rendered offline, for the video export and the timedemo.
//
// The same start-up, main loop and part routines as in real time, on the offline
// player (one frame per 1/fps s of music) and the in-memory display. A range of the
// music may be chosen; it is checked against the module before anything is drawn
// (a position the module does not have ends the program with a message). Sound
// rendered since the last frame is handed over before each frame, and once more
// when the range ends, so the sound covers exactly the frames handed over:
//
//   OfflineShow show(60, true, line.start, line.end);
//   int status = show.Run(argc, argv, {.onSound = ..., .onFrame = ...});
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "program/timeline.h"

class OfflineMusicPlayer;

struct OfflineFrame {
  const uint32_t* pixels;  // 320x240 as the display shows them, valid during the call
  MusicPosition position;
  double clock;   // ShowClock of the frame
  int64_t index;  // 0 for the first frame of the range
};

struct OfflineHooks {
  std::function<void()> onIterationStart;  // each turn of the main loop, before anything else
  std::function<void(std::span<const int16_t> samples)> onSound;  // interleaved, as they come
  std::function<void(const OfflineFrame& frame)> onFrame;
};

class OfflineShow {
 public:
  OfflineShow(int framesPerSecond, bool keepSound, std::optional<MusicPosition> start,
              std::optional<MusicPosition> end);

  // Runs the whole program (greeting, loading, show, shutdown) on the offline
  // platform; argv is the show's own arguments, program name first.
  int Run(int argc, const char* const* argv, const OfflineHooks& hooks);

  // How far into the range a frame at `clock` is, 0 to 1 (0 when the module gave no
  // times to measure by).
  double Fraction(double clock) const;
  // Seconds of music in the range, as far as the module tells beforehand.
  double Seconds() const { return endSeconds_ - startSeconds_; }
  int SampleRate() const;
  int Channels() const;

 private:
  void OnPresent(const uint32_t* pixels);
  void HandOverSound();

  int fps_;
  bool keepSound_;
  MusicPosition start_;
  MusicPosition end_;
  double startSeconds_ = 0.0;
  double endSeconds_ = 0.0;
  // Past this clock the range is over whatever the position says: one pass of the
  // song, for a module that never reaches the end position.
  double lastSeconds_ = 0.0;
  const OfflineHooks* hooks_ = nullptr;
  OfflineMusicPlayer* player_ = nullptr;
  int64_t frames_ = 0;
  bool done_ = false;
};
