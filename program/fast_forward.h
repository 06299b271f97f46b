// fast_forward.h - the show run unseen from the beginning up to a later start.
//
// The parts carry state from frame to frame (timers taken at their first frame,
// keyframe counters, the picture the echoes read back), so a show that begins later
// in the music first runs every frame before it, on the show frame clock of an
// offline player, without presenting any. Only the frames whose picture a later
// frame still reads are drawn (the echoes blend into the frame before, back to the
// last frame that cleared the picture); the others run their parts with the pixel
// work switched off (bitmap/unseen_frame.h), which advances the same state. The
// run goes in slices, so that a caller can keep a window or a page alive between
// them; a progress line appears on standard error when it takes a while.
//
//   FastForward run({20, 0});
//   while (!run.Advance(std::chrono::milliseconds(20))) { events, progress bar: run.Fraction() }
//   loop.frames().StartAt(run.Frames());
//
//   int64_t next = RunFastForward({20, 0});   // the same in one go
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "program/timeline.h"

class FastForward {
 public:
  explicit FastForward(MusicPosition start, std::span<const TimelineEntry> timeline = Timeline);
  ~FastForward();
  FastForward(const FastForward&) = delete;
  FastForward& operator=(const FastForward&) = delete;

  // Runs frames for about `budget` of wall time (at least one frame); true once the
  // start has been reached.
  bool Advance(std::chrono::nanoseconds budget);
  bool Done() const { return done_; }
  // Frames run so far; once done, the frame the show goes on with.
  int64_t Frames() const { return frames_; }
  // How far the run is, 0 to 1 (0 when the module gave no times to measure by).
  double Fraction() const;

 private:
  struct FrameMusic {
    MusicPosition position;
    double clock = 0.0;
  };
  struct Music;

  FrameMusic NextFrameMusic();
  bool PictureRead(const MusicPosition& next) const;
  void Finish();

  MusicPosition start_;
  std::span<const TimelineEntry> timeline_;
  std::unique_ptr<Music> music_;
  // From here on every frame up to the start leaves pixels of the one before; none
  // when the start frame draws its picture afresh.
  std::optional<MusicPosition> chainStart_;
  double startSeconds_ = 0.0;
  FrameMusic next_;  // one frame ahead: whether a frame is drawn depends on the next
  int64_t frames_ = 0;
  bool done_ = false;
};

// Runs the whole way in one go and returns the frame the show goes on with.
int64_t RunFastForward(MusicPosition start, std::span<const TimelineEntry> timeline = Timeline);

// Where the chain of frames that read the frame before them begins, for a start at
// `start`: the earliest position from which every position up to the start leaves
// pixels of the previous picture (a position where no row runs keeps it whole).
std::optional<MusicPosition> ReadChainStart(MusicPosition start, std::span<const TimelineEntry> timeline);
