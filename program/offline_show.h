// offline_show.h - the show rendered offline, for the video export and the timedemo.
//
// The same start-up, main loop and part routines as in real time, on the offline
// player and the in-memory display. The show is always drawn at its own 60 frames a
// second of music; the output rate only picks frames from them: output frame j is
// the last one due at j/fps s (at 30 every other frame, above 60 frames repeat).
// A range of the music may be chosen; it is checked against the module before
// anything is drawn (a position the module does not have ends the program with a
// message). The show runs unseen from the beginning up to the range's start
// (fast_forward.h), so the first frame handed over is the frame a whole run has
// there; a progress line on standard error tells when that takes a while. Sound rendered since the last
// drawn frame is handed over before each frame, and once more when the range ends,
// so the sound covers exactly the frames handed over, whatever the output rate:
//
//   OfflineShow show(60, true, line.start, line.end);
//   int status = show.Run(argc, argv, {.onSound = ..., .onFrame = ...});
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "program/timeline.h"

class OfflineMusicPlayer;

struct OfflineFrame {
  const uint32_t* pixels;  // 320x240 as the display shows them, valid during the call
  MusicPosition position;
  double clock;   // ShowClock of the frame
  int64_t index;  // 0 for the first frame of the range, in frames of the output rate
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
  ~OfflineShow();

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

  int fps_;  // of the output; the show itself is drawn at kShowFrameRate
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
  int64_t drawn_ = 0;    // show frames of the range drawn so far
  int64_t frames_ = 0;   // output frames handed over
  bool started_ = false;  // the range's start has been reached
  bool done_ = false;
};
