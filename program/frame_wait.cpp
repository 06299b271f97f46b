/*
 * Sleeps for the time left, capped at one show frame; zero or negative time returns at once
 * without sleeping.
 */
#include "program/frame_wait.h"

#include <algorithm>
#include <thread>

#include "platform/music_player.h"

namespace {

constexpr std::chrono::nanoseconds kLongestWait = std::chrono::nanoseconds(1'000'000'000 / kShowFrameRate);

}  // namespace

void WaitForNextFrame(std::chrono::nanoseconds left) {
  if (left > std::chrono::nanoseconds::zero()) std::this_thread::sleep_for(std::min(left, kLongestWait));
}
