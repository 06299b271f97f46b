// The whole show, offline, from start-up to the end of the music, on the offline player
// and an in-memory display, with the data the build generated. This is the one run of
// the whole show in the suite, so every whole-show check is made on it; under the
// sanitizer build it is the run that must finish without a single report.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/asset_path.h"
#include "platform/console_input.h"
#include "platform/music_player.h"
#include "platform/offline/display_memory.h"
#include "program/startup.h"
#include "program/timeline.h"
#include "scenefile/scene.h"
#include "show/frame.h"
#include "show/timer.h"
#include "show_data.h"
#include "support/fatal_capture.h"

namespace {

// At this rate the last frame presented falls on row (44, 1), the end row's; at 10 frames
// a second or fewer it falls one row later.
constexpr int kFramesPerSecond = 30;

bool HasPicture(const uint32_t* pixels, int width, int height) {
  for (int i = 0; i < width * height; ++i) {
    if (pixels[i] != 0) return true;
  }
  return false;
}

TEST(WholeShow, PlaysEveryRowInOrderFromStartUpToTheLastRow) {
  ASSERT_TRUE(std::filesystem::exists(GeneratedData() / "module.xm")) << "the build generates " << GeneratedData();
  SetDataRoot(GeneratedData());
  ResetSceneReader();

  std::vector<MusicPosition> presented;
  presented.reserve(16384);
  int64_t framesWithPicture = 0;
  ShowPlatform platform;
  platform.makePlayer = [] { return MakeOfflineMusicPlayer(kFramesPerSecond, false); };
  platform.makeConsole = [](int argc, const char* const* argv) -> std::unique_ptr<DisplayConsole> {
    return std::make_unique<MemoryDisplay>(argc, argv);
  };
  platform.keyWaiting = [] { return false; };
  platform.readKey = [] { return kNoKey; };
  platform.onConsoleReady = [&](DisplayConsole& console) {
    static_cast<MemoryDisplay&>(console).SetFrameConsumer([&](const uint32_t* pixels, int width, int height) {
      presented.push_back(musicPosition);
      if (HasPicture(pixels, width, height)) ++framesWithPicture;
    });
  };
  const char* const arguments[] = {"show", "nosound"};
  FatalCapture capture;
  int status = -1;
  testing::internal::CaptureStdout();
  const std::string failure = FatalCapture::MessageOf([&] { status = RunProgram(2, arguments, platform); });
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(failure, "(no failure)");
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
  // The last iteration is the first at or past (44, 1), where the end row runs.
  EXPECT_TRUE(musicPosition.order > 44 || (musicPosition.order == 44 && musicPosition.row >= 1))
      << "ended at (" << musicPosition.order << ", " << musicPosition.row << ")";
  EXPECT_EQ(quitRequested, 1);
  // About 3 min 25 s of music.
  EXPECT_GT(presented.size(), size_t(190 * kFramesPerSecond));
  EXPECT_LT(presented.size(), size_t(240 * kFramesPerSecond));
  EXPECT_GT(int64_t(presented.size()), 100);
  EXPECT_GT(framesWithPicture, int64_t(presented.size()) / 2);  // the parts draw; only fades are black
}

}  // namespace
