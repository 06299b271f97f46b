// The sound device's clock, as the show's loop sees it: SDL's disk driver plays in
// real time into a file. The device asks for sound every 512 frames (11.6 ms), yet a
// loop paced at 60 Hz must see a new frame time on every turn; and stopping must fade
// the sound out rather than cut it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

#include "base/asset_path.h"
#include "platform/music_player.h"
#include "program/module_position.h"
#include "program/show_frame_clock.h"
#include "show_data.h"
#include "support/temp_dir.h"

namespace {

constexpr int kTurns = 180;  // 3 s at 60 Hz
constexpr size_t kChannels = 2;
// 512-frame device buffers last exactly 16 ms at this rate: the disk driver paces
// itself in whole milliseconds and would otherwise play faster than real time.
constexpr int32_t kRate = 32000;
constexpr size_t kFadeFrames = kRate * 5 / 1000;
constexpr auto kOnTime = std::chrono::milliseconds(3);

std::vector<int16_t> ReadSamples(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

int Loudest(const std::vector<int16_t>& samples, size_t from, size_t to) {
  int loudest = 0;
  for (size_t i = from; i < to; ++i) loudest = std::max(loudest, std::abs(int(samples[i])));
  return loudest;
}

// The real-time player on SDL's disk driver, writing what it plays to `heard`.
class DiskDevice {
 public:
  DiskDevice(const TempDir& dir, const std::string& heard, int32_t rate) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", heard.c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir.Path().c_str(), 1);  // nothing remembered, nothing asked
    SetDataRoot(GeneratedData());
    player = MakeMusicPlayer();
    MusicSetup setup;
    setup.setupScreen = 0;
    setup.mixingRate = rate;
    started = player->Init(setup) && file.Open(kModuleName) && player->LoadModule(file, module) == kMusicLoaded &&
              player->UploadSamples(module) && player->Start(module);
  }
  ~DiskDevice() {
    player->Stop();
    player->FreeModule(module);
    player->Close();
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("XDG_CONFIG_HOME");
  }
  void Idle() {
    if (const auto& idle = player->IdleRoutine()) idle();
  }

  std::unique_ptr<MusicPlayer> player;
  MusicFile file;
  MusicModule module;
  bool started = false;
};

// The device takes 512 frames at a time, every 11.6 ms at 44.1 kHz; between two
// callbacks the clock still moves on.
TEST(DeviceClock, MovesOnBetweenTheDevicesCallbacks) {
  TempDir dir;
  DiskDevice device(dir, dir.File("heard.raw"), 44100);
  ASSERT_TRUE(device.started);
  int looks = 0, moved = 0;
  int32_t last = device.player->Clock();
  for (int i = 0; i < 500; ++i) {  // about a second
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    device.Idle();
    const int32_t now = device.player->Clock();
    ASSERT_GE(now, last) << "the clock went back";
    ++looks;
    moved += now != last;
    last = now;
  }
  // Held to the callbacks, it would move on one look in six.
  EXPECT_GT(moved, looks / 2);
}

TEST(DeviceClock, ALoopPacedAt60HzSkipsNoFrameAndStoppingFadesOut) {
  TempDir dir;
  const std::string heard = dir.File("heard.raw");
  auto device = std::make_unique<DiskDevice>(dir, heard, kRate);
  ASSERT_TRUE(device->started);
  MusicPlayer* player = device->player.get();

  // Only turns that came on time, after one that did too, say anything about the
  // clock: a busy machine may hold the loop back, and then frames are rightly dropped.
  using Clock = std::chrono::steady_clock;
  ShowFrameClock frames;
  int cleanTurns = 0, cleanDrawn = 0, skipped = 0;
  int64_t last = -1;
  bool lastOnTime = false;
  const Clock::time_point start = Clock::now();
  for (int turn = 0; turn < kTurns; ++turn) {
    const Clock::time_point due = start + std::chrono::nanoseconds(int64_t(turn) * 1'000'000'000 / 60);
    std::this_thread::sleep_until(due);
    device->Idle();
    const bool onTime = Clock::now() - due < kOnTime;
    const bool clean = onTime && lastOnTime;
    lastOnTime = onTime;
    cleanTurns += clean;
    if (!frames.FrameDue(player->Clock())) continue;
    const int64_t frame = frames.NextFrame() - 1;
    if (clean && last >= 0 && frame != last + 1) ++skipped;
    cleanDrawn += clean;
    last = frame;
  }
  device.reset();  // stops the music: the fade is the last thing played

  const std::vector<int16_t> samples = ReadSamples(heard);
  ASSERT_GT(samples.size(), 4 * kFadeFrames * kChannels);
  size_t end = samples.size();
  while (end > 0 && samples[end - 1] == 0) --end;
  EXPECT_LT(end, samples.size()) << "the sound stops mid-wave";
  // The last few milliseconds before the silence ramp down: quieter than the music
  // just before them.
  ASSERT_GT(end, 4 * kFadeFrames * kChannels);
  const size_t half = kFadeFrames / 2 * kChannels;
  EXPECT_LT(Loudest(samples, end - half, end), Loudest(samples, end - 4 * half, end - 2 * half));

  if (cleanTurns < kTurns / 4) GTEST_SKIP() << "the machine was too busy to tell: " << cleanTurns << " turns on time";
  // On a busy machine the audio thread itself may be held back and then catch up,
  // which can cost one frame; a clock in 11.6 ms steps read by a plain 1/60 s gate
  // would lose one in three.
  EXPECT_LE(skipped, 1);
  // The device's own pace wanders against the monotonic clock (the disk driver sleeps
  // in whole milliseconds, longer on a busy machine), and the show follows the device:
  // now and then a turn finds no new frame time.
  EXPECT_GE(cleanDrawn, cleanTurns * 3 / 4);
}

}  // namespace
