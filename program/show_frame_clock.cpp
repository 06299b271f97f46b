#include "program/show_frame_clock.h"

#include <algorithm>

#include "platform/music_player.h"

namespace {

// Times below are in 1/(65536 * 60) s, so that clock units and frames are both whole
// numbers: one frame lasts kFrameLength, a clock unit kShowFrameRate of them.
constexpr int64_t kFrameLength = kMusicClockOne;
constexpr int64_t kHalfFrame = kFrameLength / 2;

int64_t Scaled(int32_t musicClock) { return int64_t(musicClock) * kShowFrameRate; }

int64_t FloorDivide(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

bool ShowFrameClock::FrameDue(int32_t musicClock) {
  const int64_t now = Scaled(musicClock);
  // The nearest frame boundary to now, less one: a frame that arrives more than one
  // and a half frames late skips the frames it missed instead of racing to catch up.
  const int64_t nearest = FloorDivide(now + kHalfFrame, kFrameLength);
  // A clock that went back by more than a frame (a wrap after nine hours, a player
  // started again) starts the count afresh rather than stopping the picture.
  if (nearest < next_ - 1) {
    next_ = nearest + 1;
    return true;
  }
  if (now < next_ * kFrameLength - kHalfFrame) return false;
  next_ = std::max(next_, nearest - 1) + 1;
  return true;
}

int64_t ShowFrameClock::UnitsToNextFrame(int32_t musicClock) const {
  const int64_t due = next_ * kFrameLength - kHalfFrame;
  const int64_t left = due - Scaled(musicClock);
  return left <= 0 ? 0 : (left + kShowFrameRate - 1) / kShowFrameRate;
}
