// The whole show, offline, from the greeting to the end of the music.
#include <gtest/gtest.h>

#include <vector>

#include "base/asset_path.h"
#include "platform/console_input.h"
#include "platform/music_player.h"
#include "platform/offline/display_memory.h"
#include "program/startup.h"
#include "program/timeline.h"
#include "show/timer.h"
#include "show_data.h"

namespace {

constexpr int kFramesPerSecond = 30;

TEST(WholeShow, PlaysEveryRowInOrderAndEndsAtTheLastRow) {
  SetDataRoot(GeneratedData());
  std::vector<MusicPosition> presented;
  presented.reserve(16384);
  ShowPlatform platform;
  platform.makePlayer = [] { return MakeOfflineMusicPlayer(kFramesPerSecond, false); };
  platform.makeConsole = [](int argc, const char* const* argv) -> std::unique_ptr<DisplayConsole> {
    return std::make_unique<MemoryDisplay>(argc, argv);
  };
  platform.keyWaiting = [] { return false; };
  platform.readKey = [] { return kNoKey; };
  platform.onConsoleReady = [&](DisplayConsole& console) {
    static_cast<MemoryDisplay&>(console).SetFrameConsumer(
        [&](const uint32_t*, int, int) { presented.push_back(musicPosition); });
  };
  const char* arguments[] = {"show", "nosound"};
  testing::internal::CaptureStdout();
  const int status = RunProgram(2, arguments, platform);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0);

  std::vector<int> rowsInOrder;
  for (const MusicPosition& position : presented) {
    const int row = ActiveTimelineRow(position);
    if (row != 0 && (rowsInOrder.empty() || rowsInOrder.back() != row)) rowsInOrder.push_back(row);
  }
  std::vector<int> everyRow;
  for (int row = 1; row <= kTimelineRows; ++row) everyRow.push_back(row);
  EXPECT_EQ(rowsInOrder, everyRow);
  EXPECT_EQ(TimerHandlesTaken(), 8);
  ASSERT_FALSE(presented.empty());
  EXPECT_EQ(presented.back().order, 44u);
  EXPECT_EQ(presented.back().row, 1u);
  // About 3 min 25 s of music at 30 frames per second.
  EXPECT_GT(presented.size(), size_t(190 * kFramesPerSecond));
  EXPECT_LT(presented.size(), size_t(240 * kFramesPerSecond));
}

}  // namespace
