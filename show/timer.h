// timer.h - local clocks for the part routines.
//
// A part keeps a handle pointer that starts as null and asks for it at the top of
// each of its frames; the first call takes a fresh handle whose clock starts now:
//
//   static TimerHandle* timer = nullptr;
//   timer = TimerUpdate(160.0, timer);          // 160 units per second
//   double t = timer->elapsed;                  // 0.0 in the part's first frame
//
// Handles come from a pool of 256 that is never emptied; asking for a 257th ends
// the show.
#pragma once

struct TimerHandle {
  double start;    // ShowClock when the handle was taken or last restarted
  double elapsed;  // (ShowClock - start) * scale as of the last TimerUpdate
};

constexpr int kTimerPoolSize = 256;

TimerHandle* TimerUpdate(double scale, TimerHandle* handle);
void TimerRestart(TimerHandle* handle);

// How many handles have been taken, and a fresh pool: for tests and for runs of
// the show that start over in one process.
int TimerHandlesTaken();
void ResetTimerPool();
