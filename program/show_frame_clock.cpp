#include "program/show_frame_clock.h"

#include <algorithm>

#include "platform/music_player.h"

namespace {

// Times below are in 1/(65536 * 60) s, so that clock units and frames are both whole
// numbers: one frame lasts kFrameLength, a clock unit kShowFrameRate of them.
constexpr int64_t kFrameLength = kMusicClockOne;
constexpr int64_t kHalfFrame = kFrameLength / 2;
// Frame k may be drawn from half a frame before its time to one and a half after it;
// a turn later than that draws the frame of its own time and drops those it missed.
constexpr int64_t kLatest = 3 * kHalfFrame;
// Two frames are never drawn closer than this in music time, so that a turn that
// came late is not followed at once by another one catching up.
constexpr int64_t kShortestGap = kFrameLength / 4;

int64_t Scaled(int32_t musicClock) { return int64_t(musicClock) * kShowFrameRate; }

int64_t FloorDivide(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

bool ShowFrameClock::FrameDue(int32_t musicClock) {
  const int64_t now = Scaled(musicClock);
  const int64_t nearest = FloorDivide(now + kHalfFrame, kFrameLength);  // the frame whose time is nearest
  // A clock that went back by more than a frame (a wrap after nine hours, a player
  // started again) starts the count afresh rather than stopping the picture.
  const bool wentBack = drawnAny_ && now < lastDrawn_ - kFrameLength;
  if (!wentBack) {
    if (now < next_ * kFrameLength - kHalfFrame) return false;
    if (drawnAny_ && now < lastDrawn_ + kShortestGap) return false;
  }
  const int64_t drawn = !wentBack && now < next_ * kFrameLength + kLatest ? next_ : nearest;
  next_ = drawn + 1;
  lastDrawn_ = now;
  drawnAny_ = true;
  return true;
}

int64_t ShowFrameClock::UnitsToNextFrame(int32_t musicClock) const {
  int64_t due = next_ * kFrameLength - kHalfFrame;
  if (drawnAny_) due = std::max(due, lastDrawn_ + kShortestGap);
  const int64_t left = due - Scaled(musicClock);
  return left <= 0 ? 0 : (left + kShowFrameRate - 1) / kShowFrameRate;
}
