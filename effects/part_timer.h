// part_timer.h - the one timer handle a part routine keeps for the whole show.
//
// A part defines one at file scope and reads its local time at the top of each frame;
// the first call takes a handle from the pool, so that frame reads 0:
//
//   PartTimer timer;
//   const double e = timer.Update(160.0);      // 160 units per second
//
// Every PartTimer registers itself, so ResetPartTimers() (parts.h) can forget them all.
#pragma once

#include "show/timer.h"

class PartTimer {
 public:
  PartTimer();
  PartTimer(const PartTimer&) = delete;
  PartTimer& operator=(const PartTimer&) = delete;

  // TimerUpdate on the kept handle; returns its elapsed time.
  double Update(double scale) {
    handle_ = TimerUpdate(scale, handle_);
    return handle_->elapsed;
  }
  TimerHandle* handle() const { return handle_; }
  void Forget() { handle_ = nullptr; }

 private:
  TimerHandle* handle_ = nullptr;
};
