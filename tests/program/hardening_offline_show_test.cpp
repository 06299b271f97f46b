// The whole show, start-up to the end of its timeline, on the offline player and an
// in-memory display, with the data the build generated. Under the sanitizer build this
// is the run that must finish without a single report.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>

#include "base/asset_path.h"
#include "platform/console_input.h"
#include "platform/music_player.h"
#include "platform/offline/display_memory.h"
#include "program/startup.h"
#include "program/timeline.h"
#include "scenefile/scene.h"
#include "show/frame.h"
#include "support/fatal_capture.h"

namespace {

// Few frames keep the run short; every part still draws dozens of them.
constexpr int kFramesPerSecond = 5;

TEST(HardeningOfflineShow, PlaysFromStartUpToTheEndOfTheTimeline) {
  const std::filesystem::path data = std::filesystem::path(SHOW_BIN_DIR) / "data";
  ASSERT_TRUE(std::filesystem::exists(data / "module.xm")) << "the build generates " << data;
  SetDataRoot(data);
  ResetSceneReader();

  int64_t frames = 0;
  int64_t framesWithPicture = 0;
  ShowPlatform platform;
  platform.makePlayer = [] { return MakeOfflineMusicPlayer(kFramesPerSecond, false); };
  platform.makeConsole = [&](int argc, const char* const* argv) -> std::unique_ptr<DisplayConsole> {
    auto display = std::make_unique<MemoryDisplay>(argc, argv);
    display->SetFrameConsumer([&](const uint32_t* pixels, int width, int height) {
      ++frames;
      for (int i = 0; i < width * height; ++i) {
        if (pixels[i] != 0) {
          ++framesWithPicture;
          break;
        }
      }
    });
    return display;
  };
  platform.keyWaiting = [] { return false; };
  platform.readKey = [] { return kNoKey; };

  const char* const arguments[] = {"show", "nosound"};
  FatalCapture capture;
  int status = -1;
  const std::string failure = FatalCapture::MessageOf([&] { status = RunProgram(2, arguments, platform); });

  EXPECT_EQ(failure, "(no failure)");
  EXPECT_EQ(status, 0);
  // The last iteration is the first at or past (44, 1), where the end row runs.
  EXPECT_TRUE(musicPosition.order > 44 || (musicPosition.order == 44 && musicPosition.row >= 1))
      << "ended at (" << musicPosition.order << ", " << musicPosition.row << ")";
  EXPECT_EQ(quitRequested, 1);
  EXPECT_GT(frames, 100);
  EXPECT_GT(framesWithPicture, frames / 2);  // the parts draw; only fades are black
}

}  // namespace
