#include "effects/part_timer.h"

#include "base/fatal.h"
#include "effects/parts.h"

namespace {

// One per part that keeps time; room for every row of the timeline.
constexpr int kMaxPartTimers = 16;

// Constant-initialised, so it is ready before any PartTimer constructor runs.
PartTimer* registeredTimers[kMaxPartTimers] = {};
int registeredCount = 0;

}  // namespace

PartTimer::PartTimer() {
  if (registeredCount == kMaxPartTimers) Fatal(" too many part timers ");
  registeredTimers[registeredCount++] = this;
}

void ResetPartTimers() {
  for (int i = 0; i < registeredCount; ++i) registeredTimers[i]->Forget();
}
