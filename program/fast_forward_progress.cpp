/*
 * Prints a progress line on standard error for the unseen run-up, rewritten in place by a leading
 * carriage return. Update says nothing during the first half second, then refreshes at most every
 * quarter second. Done ends the line only once, showing 100% first only when the start was reached
 * and a line was already printed.
 */
#include "program/fast_forward_progress.h"

#include <algorithm>
#include <cstdio>

namespace {

// A fast-forward shorter than this goes by without a word.
constexpr auto kQuietTime = std::chrono::milliseconds(500);
constexpr auto kRefreshInterval = std::chrono::milliseconds(250);
constexpr double kPercent = 100.0;

}  // namespace

FastForwardProgress::FastForwardProgress(MusicPosition target, double targetSeconds)
    : target_(target), targetSeconds_(targetSeconds), started_(Clock::now()), shown_(started_) {}

void FastForwardProgress::Update(double clockSeconds) {
  if (done_) return;
  const Clock::time_point now = Clock::now();
  if (now - started_ < kQuietTime || (printed_ && now - shown_ < kRefreshInterval)) return;
  shown_ = now;
  // A clock of 30 s against a 60 s target shows 50.0%; with no target seconds the line stays at
  // 0%.
  const double fraction = targetSeconds_ > 0.0 ? clockSeconds / targetSeconds_ : 0.0;
  Show(kPercent * std::clamp(fraction, 0.0, 1.0));
}

void FastForwardProgress::Done(bool reached) {
  if (done_) return;
  done_ = true;
  if (printed_ && reached) Show(kPercent);
  if (printed_) std::fputc('\n', stderr);
  std::fflush(stderr);
}

void FastForwardProgress::Show(double percent) {
  std::fprintf(stderr, "\r running the show unseen up to %u:%u  %5.1f%%", target_.order, target_.row, percent);
  std::fflush(stderr);
  printed_ = true;
}
