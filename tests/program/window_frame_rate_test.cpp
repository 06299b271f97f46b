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

namespace {

constexpr const char* kInnerVariable = "SHOW_FRAME_RATE_XVFB_INNER";
constexpr double kMeasuredSeconds = 3.0;

bool HaveProgram(const char* name) {
  const std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

TEST(WindowFrameRate, SixtyFramesASecondUnderXvfb) {
  if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "needs xvfb-run";
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' env ") + kInnerVariable +
                              "=1 '" + self + "' --gtest_filter=RunInsideXvfbFrameRate.* 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  EXPECT_EQ(pclose(pipe), 0) << output;
  EXPECT_EQ(output.find("[  SKIPPED ]"), std::string::npos) << output;
  EXPECT_NE(output.find("frames drawn per second"), std::string::npos) << output;
}

TEST(RunInsideXvfbFrameRate, DrawsSixtyFramesASecond) {
  if (!std::getenv(kInnerVariable)) GTEST_SKIP() << "runs inside xvfb-run, started by WindowFrameRate";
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
