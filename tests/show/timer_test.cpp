/*
 * Checks the timer pool against the global ShowClock. A null handle takes a new slot starting at
 * the current clock, and each update sets elapsed to the clock's advance since start times the
 * rate. A restart shows only at the next update, and taking more than kTimerPoolSize handles is
 * fatal. SetUp empties the pool and zeroes the clock so that no test sees another test's handles.
 */
#include <gtest/gtest.h>

#include "show/show_clock.h"
#include "show/timer.h"
#include "support/fatal_capture.h"

namespace {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTimerPool();
    ShowClock = 0.0;
  }
  FatalCapture capture_;
};

TEST_F(TimerTest, FirstCallTakesAHandleStartingNow) {
  ShowClock = 12.5;
  TimerHandle* handle = TimerUpdate(160.0, nullptr);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->start, 12.5);
  EXPECT_EQ(handle->elapsed, 0.0);
  EXPECT_EQ(TimerHandlesTaken(), 1);
}

TEST_F(TimerTest, UpdateScalesTimeSinceStartAndKeepsTheHandle) {
  ShowClock = 2.0;
  TimerHandle* handle = TimerUpdate(160.0, nullptr);
  ShowClock = 3.5;
  EXPECT_EQ(TimerUpdate(160.0, handle), handle);
  // (3.5 - 2.0) * 160 = 240.
  EXPECT_EQ(handle->elapsed, 240.0);
  EXPECT_EQ(handle->start, 2.0);
  EXPECT_EQ(TimerHandlesTaken(), 1);
}

TEST_F(TimerTest, RestartThenUpdateInTheSameFrameIsZero) {
  TimerHandle* handle = TimerUpdate(80.0, nullptr);
  ShowClock = 9.0;
  TimerUpdate(80.0, handle);
  TimerRestart(handle);
  // (9 - 0) * 80 = 720.
  EXPECT_EQ(handle->elapsed, 720.0);  // unchanged until the next update
  TimerUpdate(80.0, handle);
  EXPECT_EQ(handle->elapsed, 0.0);
}

TEST_F(TimerTest, TheTwoHundredFiftySeventhHandleEndsTheShow) {
  TimerHandle* last = nullptr;
  for (int i = 0; i < kTimerPoolSize; ++i) {
    TimerHandle* handle = TimerUpdate(1.0, nullptr);
    ASSERT_NE(handle, last);
    last = handle;
  }
  last->elapsed = 42.0;
  // One handle past a full pool must fail without taking a slot, and the 42 on the last handle
  // shows that no slot was handed out again.
  EXPECT_EQ(FatalCapture::MessageOf([] { TimerUpdate(1.0, nullptr); }), " ein timerhandle zuviel, zelmo ");
  EXPECT_EQ(TimerHandlesTaken(), kTimerPoolSize);
  EXPECT_EQ(last->elapsed, 42.0);  // no handle overwritten
}

}  // namespace
