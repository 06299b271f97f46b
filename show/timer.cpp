/*
 * Hands out timer handles from a fixed pool in order, and measures each handle's scaled time since
 * its start against ShowClock; ResetTimerPool lets the pool be filled again from its first slot.
 */
#include "show/timer.h"

#include "base/fatal.h"
#include "show/show_clock.h"

namespace {

TimerHandle timerPool[kTimerPoolSize];
int timersTaken = 0;

}  // namespace

TimerHandle* TimerUpdate(double scale, TimerHandle* handle) {
  if (handle) {
    handle->elapsed = (ShowClock - handle->start) * scale;
    return handle;
  }
  // A null handle means the part is asking for its first timer; once all slots are taken, the
  // request goes to Fatal instead of reading past the pool.
  if (timersTaken == kTimerPoolSize) Fatal(" ein timerhandle zuviel, zelmo ");
  TimerHandle* fresh = &timerPool[timersTaken++];
  fresh->start = ShowClock;
  fresh->elapsed = 0.0;
  return fresh;
}

void TimerRestart(TimerHandle* handle) { handle->start = ShowClock; }

int TimerHandlesTaken() { return timersTaken; }

void ResetTimerPool() { timersTaken = 0; }
