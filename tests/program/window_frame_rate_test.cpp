// The real-time show in a window draws 60 frames a second of music, whatever rate the
// X server presents at: Xvfb has no vsync, so without the show frame clock the loop
// would draw as fast as it could.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/asset_path.h"
#include "platform/console_input.h"
#include "platform/display.h"
#include "platform/music_player.h"
#include "program/frame_wait.h"
#include "program/startup.h"
#include "show/show_clock.h"
#include "show_data.h"
#include "support/xvfb_rerun.h"

namespace {

constexpr const char* kInnerVariable = "SHOW_FRAME_RATE_XVFB_INNER";
constexpr double kMeasuredSeconds = 3.0;

TEST(WindowFrameRate, SixtyFramesASecondUnderXvfb) {
  if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "needs xvfb-run";
  const XvfbRun run = RerunInsideXvfb(kInnerVariable, "RunInsideXvfbFrameRate.*");
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(run.Skipped()) << run.output;
  EXPECT_NE(run.output.find("frames drawn per second"), std::string::npos) << run.output;
}

TEST(RunInsideXvfbFrameRate, DrawsSixtyFramesASecond) {
  if (!InsideXvfb(kInnerVariable)) GTEST_SKIP() << "runs inside xvfb-run, started by WindowFrameRate";
  SetDataRoot(GeneratedData());
  ShowPlatform platform;
  platform.makePlayer = [] { return MakeMusicPlayer(); };
  platform.makeConsole = [](int argc, const char* const* argv) { return CreateWindowDisplay(argc, argv); };
  platform.keyWaiting = [] { return false; };
  platform.readKey = [] { return kNoKey; };
  const char* arguments[] = {"show", "nosound"};
  testing::internal::CaptureStdout();
  std::unique_ptr<RunningShow> show = BeginShow(2, arguments, platform);
  testing::internal::GetCapturedStdout();

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  int drawn = 0;
  double lastClock = ShowClock;
  while (Clock::now() - start < std::chrono::duration<double>(kMeasuredSeconds)) {
    ASSERT_TRUE(ShowOneFrame(*show));
    if (ShowClock != lastClock) ++drawn;
    lastClock = ShowClock;
    WaitForNextFrame(show->TimeToNextFrame());
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double rate = drawn / seconds;
  std::printf("frames drawn per second: %.1f\n", rate);
  // Never more than the show's 60: Xvfb would take hundreds. Fewer only when the
  // machine is too busy to draw them (tests running alongside); far fewer would mean
  // the loop waits too long.
  EXPECT_LE(rate, 61.0);
  EXPECT_GE(rate, 30.0);
  EXPECT_EQ(FinishShow(std::move(show)), 0);
}

}  // namespace
