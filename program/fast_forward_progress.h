// fast_forward_progress.h - a progress line while the show runs unseen up to --start.
//
// Nothing is printed for a short fast-forward; once it has taken half a second, a
// line on standard error is rewritten in place a few times a second and ended when
// the start is reached:
//
//   FastForwardProgress progress(start, startSeconds);   // seconds 0: no percentage
//   each frame drawn unseen: progress.Update(ShowClock);
//   progress.Done();   // or Done(false) for a run-up that was ended early
#pragma once

#include <chrono>

#include "program/timeline.h"

class FastForwardProgress {
 public:
  FastForwardProgress(MusicPosition target, double targetSeconds);
  ~FastForwardProgress() { Done(); }
  FastForwardProgress(const FastForwardProgress&) = delete;
  FastForwardProgress& operator=(const FastForwardProgress&) = delete;

  void Update(double clockSeconds);
  // Ends the line, at 100% when the start was reached.
  void Done(bool reached = true);

 private:
  using Clock = std::chrono::steady_clock;

  void Show(double percent);

  MusicPosition target_;
  double targetSeconds_;
  Clock::time_point started_;
  Clock::time_point shown_;
  bool printed_ = false;
  bool done_ = false;
};
