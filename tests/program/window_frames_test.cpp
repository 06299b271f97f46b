// The window draws frame k with the show clock at k/60 s and the music where a
// recording has it there, whether its turns come a little before or after the
// audible clock reaches the frame: its pictures are the recording's.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "base/asset_path.h"
#include "platform/console_input.h"
#include "platform/music_player.h"
#include "platform/offline/display_memory.h"
#include "program/offline_show.h"
#include "program/startup.h"
#include "show/frame.h"
#include "show/show_clock.h"
#include "show_data.h"

namespace {

struct Drawn {
  uint64_t hash;
  double clock;
  bool operator==(const Drawn&) const = default;
};

uint64_t HashPixels(const uint32_t* pixels) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (int i = 0; i < kFramePixels; ++i) hash = (hash ^ pixels[i]) * 1099511628211ull;
  return hash;
}

std::vector<Drawn> Recorded(MusicPosition start, MusicPosition end) {
  std::vector<Drawn> frames;
  OfflineShow show(kShowFrameRate, false, start, end);
  OfflineHooks hooks;
  hooks.onFrame = [&](const OfflineFrame& frame) { frames.push_back({HashPixels(frame.pixels), frame.clock}); };
  const char* arguments[] = {"show", "nosound"};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(show.Run(2, arguments, hooks), 0);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return frames;
}

// The real-time loop on a silent player whose clock the test moves: turn i comes at
// i/60 s give or take up to 6 ms, as a loop paced by a 60 Hz display does, never so
// unevenly that a frame is dropped.
std::vector<Drawn> DrawnLive(MusicPosition start, size_t count) {
  constexpr std::chrono::nanoseconds kFrame(1'000'000'000 / kShowFrameRate);
  constexpr int64_t kJitterMilliseconds[] = {6, -2, 3, -5, 0, 5, -4, 2};
  std::vector<Drawn> frames;
  std::chrono::nanoseconds now{0};
  int64_t turn = 0;
  ShowPlatform platform;
  platform.makePlayer = [&] {
    return MakeSilentMusicPlayer([&] { return now; }, PackMusicPosition(start.order, start.row));
  };
  platform.makeConsole = [](int argc, const char* const* argv) -> std::unique_ptr<DisplayConsole> {
    return std::make_unique<MemoryDisplay>(argc, argv);
  };
  platform.onConsoleReady = [&](DisplayConsole& console) {
    static_cast<MemoryDisplay&>(console).SetFrameConsumer(
        [&](const uint32_t* pixels, int, int) { frames.push_back({HashPixels(pixels), ShowClock}); });
  };
  platform.keyWaiting = [&] {
    const int64_t jitter = kJitterMilliseconds[turn % std::size(kJitterMilliseconds)];
    now = turn * kFrame + std::chrono::milliseconds(jitter);
    ++turn;
    return frames.size() >= count;
  };
  platform.readKey = [] { return kNoKey; };
  platform.fastForwardTo = start;
  const char* arguments[] = {"show", "nosound"};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram(2, arguments, platform), 0);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  return frames;
}

TEST(WindowFrames, AreTheRecordingsFramesWhateverThePhaseOfTheTurns) {
  SetDataRoot(GeneratedData());
  // A zoom echo (every picture reads the one before), then a keyframed scene.
  const MusicPosition start{11, 40};
  const std::vector<Drawn> recorded = Recorded(start, {12, 16});
  ASSERT_GT(recorded.size(), 100u);
  const std::vector<Drawn> live = DrawnLive(start, recorded.size());
  ASSERT_EQ(live.size(), recorded.size());
  for (size_t k = 0; k < live.size(); ++k) {
    ASSERT_EQ(live[k].clock, recorded[k].clock) << "frame " << k;
    ASSERT_EQ(live[k].hash, recorded[k].hash) << "frame " << k;
  }
}

}  // namespace
