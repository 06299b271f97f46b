#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <sys/stat.h>

#include <cfenv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "base/rounding_mode.h"
#include "platform/music_player.h"
#include "platform/music_test_module.h"
#include "support/temp_dir.h"

namespace {

using music_test::kRate;
using music_test::PositionOfFrame;

// What the music library makes of the module on its own, in its default rounding
// mode and without dither: what every player must play.
std::vector<int16_t> ReferencePcm(const std::vector<uint8_t>& bytes, uint64_t frames, int channels = 2) {
  DefaultRoundingScope rounding;
  openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
                                                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_NE(module, nullptr);
  if (!module) return {};
  openmpt_module_ctl_set_integer(module, "dither", 0);
  openmpt_module_set_repeat_count(module, -1);
  std::vector<int16_t> pcm(frames * channels);
  for (uint64_t done = 0; done < frames;) {
    int16_t* at = pcm.data() + done * channels;
    const size_t got = channels == 2 ? openmpt_module_read_interleaved_stereo(module, kRate, frames - done, at)
                                     : openmpt_module_read_mono(module, kRate, frames - done, at);
    EXPECT_GT(got, 0u);
    if (got == 0) break;
    done += got;
  }
  openmpt_module_destroy(module);
  return pcm;
}

uint32_t Packed(music_test::Position position) { return PackMusicPosition(position.order, position.row); }

// Position once `frames` samples have been heard: that of the last one.
uint32_t ExpectedPosition(uint64_t frames) { return frames == 0 ? 0 : Packed(PositionOfFrame({}, frames - 1)); }

int32_t ClockOf(uint64_t frames) { return int32_t(frames * kMusicClockOne / kRate); }

class MusicPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", dir_.Path().c_str(), 1);
    unsetenv("IMSSETUP");
    setup_.setupScreen = 0;
  }
  void TearDown() override { std::fesetround(FE_TONEAREST); }

  // Init, open, load and upload, as the show does; true when all of them succeed.
  bool Prepare(MusicPlayer& player, const std::vector<uint8_t>& bytes) {
    MusicFile file;
    const bool ready = player.Init(setup_) && file.Open(dir_.Write("module.xm", bytes)) &&
                       player.LoadModule(file, module_) == kMusicLoaded;
    file.Close();
    return ready && player.UploadSamples(module_);
  }

  TempDir dir_;
  MusicSetup setup_;
  MusicModule module_;
};

TEST_F(MusicPlayerTest, SetupRecordDefaults) {
  const MusicSetup setup;
  const int32_t fields[] = {setup.soundOff,  setup.setupScreen,   setup.mixingRate, setup.stereo, setup.sixteenBit,
                            setup.interpolation, setup.amplification, setup.panning, setup.reverb,  setup.chorus,
                            setup.surround, setup.bufferLength, setup.minimumChunk};
  const int32_t defaults[] = {0, 1, 44100, 1, 1, 1, 100, 100, 0, 0, 0, 8192, 0};
  static_assert(sizeof(MusicSetup) == sizeof(defaults), "13 fields of 32 bits, nothing else");
  for (size_t i = 0; i < std::size(defaults); ++i) EXPECT_EQ(fields[i], defaults[i]) << "field " << i;
}

std::string Pipe(const std::string& path) {
  EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
  return path;
}

TEST_F(MusicPlayerTest, OpenAndLoadFailures) {
  std::vector<uint8_t> truncated = music_test::BuildXm();
  truncated.resize(40);
  struct Case {
    const char* name;
    std::string path;
    bool opens;
    int loaded;
  } cases[] = {
      {"module", dir_.Write("good.xm", music_test::BuildXm()), true, kMusicLoaded},
      {"missing", dir_.File("missing.xm"), false, 0},
      {"directory", dir_.Path().string(), false, 0},
      {"named pipe", Pipe(dir_.File("pipe.xm")), false, 0},  // opening it would wait for a writer
      {"empty", dir_.Write("empty.xm", {}), true, kMusicNotAModule},
      {"garbage", dir_.Write("garbage.xm", std::vector<uint8_t>(3000, 0x5A)), true, kMusicNotAModule},
      {"truncated header", dir_.Write("short.xm", truncated), true, kMusicNotAModule},
      {"another format", dir_.Write("song.mod", music_test::BuildMod()), true, kMusicNotXm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto player = MakeOfflineMusicPlayer(60, false);
    ASSERT_TRUE(player->Init(setup_));
    MusicFile file;
    ASSERT_EQ(file.Open(c.path), c.opens);
    if (!c.opens) {
      MusicModule module;
      EXPECT_EQ(player->LoadModule(file, module), kMusicReadError);
      continue;
    }
    MusicModule module;
    EXPECT_EQ(player->LoadModule(file, module), c.loaded);
    EXPECT_EQ(module.IsLoaded(), c.loaded == kMusicLoaded);
    EXPECT_EQ(player->UploadSamples(module), c.loaded == kMusicLoaded);
  }
}

// The show runs in round-toward-minus-infinity; the music must not notice.
TEST_F(MusicPlayerTest, OfflinePlayerIsExactUnderTheShowsRounding) {
  constexpr int kFps = 64;       // 689.0625 samples a frame: lengths alternate, nothing drifts
  constexpr int kFrames = 100;  // past the song's end: it loops from its restart position
  UseShowRounding();
  auto player = MakeOfflineMusicPlayer(kFps, true);
  const std::vector<uint8_t> bytes = music_test::BuildXm();
  ASSERT_TRUE(Prepare(*player, bytes));
  ASSERT_TRUE(player->Start(module_));
  ASSERT_TRUE(player->IdleRoutine());
  for (int frame = 0; frame < kFrames; ++frame) {
    player->IdleRoutine()();
    const uint64_t samples = uint64_t(frame) * kRate / kFps;
    ASSERT_EQ(player->SamplesRendered(), samples) << "frame " << frame;
    ASSERT_EQ(player->Clock(), ClockOf(samples)) << "frame " << frame;
    ASSERT_EQ(player->Position(), ExpectedPosition(samples)) << "frame " << frame;
  }
  EXPECT_GT(player->SamplesRendered(), 2 * 8 * music_test::kRowFrames);  // round the loop twice
  EXPECT_EQ(std::fegetround(), FE_DOWNWARD);
  const uint64_t samples = player->SamplesRendered();
  ASSERT_EQ(player->Pcm().size(), samples * 2);
  const std::vector<int16_t> expected = ReferencePcm(bytes, samples);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), player->Pcm().begin()));
  player->Stop();
  player->FreeModule(module_);
  EXPECT_FALSE(module_.IsLoaded());
  player->Close();
}

TEST_F(MusicPlayerTest, SilentPlayerFollowsItsClock) {
  std::chrono::nanoseconds now = std::chrono::seconds(1000);
  auto player = MakeSilentMusicPlayer([&] { return now; });
  ASSERT_TRUE(Prepare(*player, music_test::BuildXm()));
  ASSERT_TRUE(player->Start(module_));
  EXPECT_TRUE(player->IdleRoutine());
  EXPECT_EQ(player->Clock(), 0);
  EXPECT_EQ(player->Position(), 0u);
  const auto start = now;
  struct Step {
    std::chrono::nanoseconds elapsed;
    uint64_t frames;  // heard by then
  } steps[] = {
      {std::chrono::microseconds(999), 44},  // 44.06 frames
      {std::chrono::milliseconds(60), 2646},
      {std::chrono::milliseconds(61), 2690},
      {std::chrono::milliseconds(300), 13230},
      {std::chrono::milliseconds(200), 13230},  // a clock that goes back changes nothing
      {std::chrono::seconds(3), 3 * 44100},
      {std::chrono::seconds(30), 30 * 44100},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.elapsed.count());
    now = start + step.elapsed;
    if (step.frames % 2) player->IdleRoutine()();
    EXPECT_EQ(player->Clock(), ClockOf(step.frames));
    EXPECT_EQ(player->Position(), ExpectedPosition(step.frames));
  }
  player->Stop();
  const int32_t stopped = player->Clock();
  now += std::chrono::seconds(1);
  EXPECT_EQ(player->Clock(), stopped);
  player->FreeModule(module_);
  player->Close();
}

// (1, 2) of the test song first plays at row 6. A player skips ahead in steps of the
// show's frames, 1/60 s, and begins with the first step that reaches it.
constexpr uint32_t kLaterStart = PackMusicPosition(1, 2);
constexpr uint64_t kShowFrameSamples = kRate / kShowFrameRate;
constexpr uint64_t kLaterFirstFrame = (6 * music_test::kRowFrames / kShowFrameSamples + 1) * kShowFrameSamples;

TEST_F(MusicPlayerTest, PlayersBeginAtTheirStartPositionAsIfTheyHadPlayedUpToIt) {
  constexpr int kFps = 10;  // offline frames of 4410 samples; the silent clock moves as far
  std::chrono::nanoseconds now{};
  struct Case {
    const char* name;
    std::function<std::unique_ptr<MusicPlayer>(uint32_t start)> make;
    bool sliced;  // the skip run ahead of Start, one 1/60 s step per Prepare
  } cases[] = {
      {"offline", [](uint32_t start) { return MakeOfflineMusicPlayer(kFps, false, start); }, false},
      {"silent", [&now](uint32_t start) { return MakeSilentMusicPlayer([&now] { return now; }, start); }, false},
      {"silent, sliced", [&now](uint32_t start) { return MakeSilentMusicPlayer([&now] { return now; }, start); },
       true},
  };
  const auto prepareInSlices = [this](MusicPlayer& player) {
    int slices = 1;
    while (!player.Prepare(module_, std::chrono::nanoseconds::zero())) ++slices;
    return slices;
  };
  const std::vector<uint8_t> bytes = music_test::BuildXm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto player = c.make(kLaterStart);
    ASSERT_TRUE(Prepare(*player, bytes));
    if (c.sliced) {
      EXPECT_EQ(prepareInSlices(*player), int(kLaterFirstFrame / kShowFrameSamples));
    }
    ASSERT_TRUE(player->Start(module_));
    for (uint64_t frame = 0; frame < 12; ++frame) {  // on past the song's end, round its loop
      player->IdleRoutine()();
      const uint64_t heard = kLaterFirstFrame + frame * kRate / kFps;
      ASSERT_EQ(player->Clock(), ClockOf(heard)) << "frame " << frame;
      ASSERT_EQ(player->Position(), ExpectedPosition(heard)) << "frame " << frame;
      now += std::chrono::nanoseconds(1'000'000'000 / kFps);
    }
    player->FreeModule(module_);
    EXPECT_EQ(player->Position(), 0u) << "the stream went with the module";
    EXPECT_EQ(player->Clock(), 0);

    // An order the song does not have: one pass of it never gets there.
    auto lost = c.make(PackMusicPosition(2, 0));
    ASSERT_TRUE(Prepare(*lost, bytes));
    if (c.sliced) {
      EXPECT_GT(prepareInSlices(*lost), 1);
    }
    EXPECT_FALSE(lost->Start(module_));
    lost->FreeModule(module_);
  }
}

TEST_F(MusicPlayerTest, ScriptedPlayerStepsThroughItsTable) {
  auto player = MakeScriptedMusicPlayer({{0, 0, 0}, {0, 1, 100}, {4, 63, -5}});
  MusicFile file;
  ASSERT_TRUE(player->Init(setup_));
  ASSERT_TRUE(file.Open(dir_.Write("anything.xm", {1, 2, 3})));
  ASSERT_EQ(player->LoadModule(file, module_), kMusicLoaded);
  ASSERT_TRUE(player->UploadSamples(module_));
  ASSERT_TRUE(player->Start(module_));
  const uint32_t positions[] = {0, 0x000100, 0x043F00, 0x043F00};
  const int32_t clocks[] = {0, 100, -5, -5};
  for (size_t frame = 0; frame < std::size(positions); ++frame) {
    player->IdleRoutine()();
    EXPECT_EQ(player->Position(), positions[frame]) << frame;
    EXPECT_EQ(player->Clock(), clocks[frame]) << frame;
  }

  struct Failing {
    MusicStep step;
    bool init, load, upload, start;
  } failures[] = {{MusicStep::kInit, false, true, true, true},
                  {MusicStep::kLoad, true, false, true, true},
                  {MusicStep::kUpload, true, true, false, true},
                  {MusicStep::kStart, true, true, true, false}};
  for (const Failing& f : failures) {
    auto failing = MakeScriptedMusicPlayer({}, f.step);
    MusicModule module;
    EXPECT_EQ(failing->Init(setup_), f.init);
    EXPECT_EQ(failing->LoadModule(file, module) == kMusicLoaded, f.load);
    EXPECT_EQ(failing->UploadSamples(module), f.upload);
    EXPECT_EQ(failing->Start(module), f.start);
  }
}

// The system player through SDL's disk audio driver, which writes what the device
// plays to a file, headerless, in the format the player opened it with.
class DiskAudioTest : public MusicPlayerTest {
 protected:
  void SetUp() override {
    MusicPlayerTest::SetUp();
    output_ = dir_.File("audio.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    UseShowRounding();  // as the show's thread is when it sets the player up
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    MusicPlayerTest::TearDown();
  }

  uint64_t FramesWritten(uint64_t bytesPerFrame = 4) const {
    struct stat info;
    return stat(output_.c_str(), &info) == 0 ? uint64_t(info.st_size) / bytesPerFrame : 0;
  }

  std::vector<uint8_t> Written() const {
    std::ifstream file(output_, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  std::string output_;
};

// Samples as the device takes them: 16-bit as they are, 8-bit unsigned from the high byte.
std::vector<uint8_t> DeviceBytes(const std::vector<int16_t>& pcm, bool sixteenBit) {
  std::vector<uint8_t> bytes;
  for (int16_t sample : pcm) {
    if (sixteenBit) {
      bytes.push_back(uint8_t(sample));
      bytes.push_back(uint8_t(uint16_t(sample) >> 8));
    } else {
      bytes.push_back(uint8_t((sample >> 8) + 128));
    }
  }
  return bytes;
}

// A device buffer is at most this many frames; the disk driver's file is written
// through stdio, so it may lag the device by one stdio buffer.
constexpr uint64_t kLargestDeviceFrames = 4096;
constexpr uint64_t kStdioLagBytes = 8192;
// Waits for the disk driver's thread with a generous cap; nothing here is timed.
constexpr auto kPatience = std::chrono::seconds(20);

// SDL plays silence while a device is paused, that is until the player starts: the
// frame where the player's first sample landed in the file, found by the first
// sound, or SIZE_MAX.
size_t LeadingSilence(const std::vector<uint8_t>& written, const std::vector<uint8_t>& expected,
                      size_t bytesPerFrame, uint8_t silence = 0) {
  const auto sound = [silence](uint8_t byte) { return byte != silence; };
  const size_t heard = size_t(std::find_if(written.begin(), written.end(), sound) - written.begin());
  const size_t made = size_t(std::find_if(expected.begin(), expected.end(), sound) - expected.begin());
  if (made == expected.size() || heard == written.size() || heard < made || (heard - made) % bytesPerFrame) {
    return SIZE_MAX;
  }
  return (heard - made) / bytesPerFrame;
}

TEST_F(DiskAudioTest, DevicePlaysExactlyTheRenderedSamples) {
  struct Format {
    int32_t stereo, sixteenBit;
    uint32_t start;  // later positions are reached before the device gets anything
    uint64_t firstFrame;
    bool sliced = false;  // the skip run ahead of Start, one 1/60 s step per Prepare
  } formats[] = {{1, 1, 0, 0},
                 {0, 1, 0, 0},
                 {1, 0, 0, 0},
                 {1, 1, kLaterStart, kLaterFirstFrame},
                 {1, 1, kLaterStart, kLaterFirstFrame, true}};
  for (const Format& format : formats) {
    SCOPED_TRACE(testing::Message() << "stereo " << format.stereo << ", 16-bit " << format.sixteenBit << ", from "
                                    << std::hex << format.start << (format.sliced ? ", sliced" : ""));
    const int channels = format.stereo ? 2 : 1;
    const size_t bytesPerFrame = size_t(channels) * (format.sixteenBit ? 2 : 1);
    const uint8_t silence = format.sixteenBit ? 0 : 128;
    setup_.stereo = format.stereo;
    setup_.sixteenBit = format.sixteenBit;
    setup_.bufferLength = kMusicClockOne / 4;
    const uint64_t queued = kRate / 4;
    auto player = MakeMusicPlayer(format.start);
    const std::vector<uint8_t> bytes = music_test::BuildXm();
    ASSERT_TRUE(Prepare(*player, bytes));
    if (format.sliced) {
      while (!player->Prepare(module_, std::chrono::nanoseconds::zero())) {
      }
    }
    ASSERT_TRUE(player->Start(module_));
    ASSERT_TRUE(player->IdleRoutine());
    // No top-ups: the device plays the queue, then silence that the clock ignores.
    // Once the file has grown by the queue and two buffers of each kind, the device
    // has taken all of it (the file lags it by at most one of each).
    const uint64_t drained = FramesWritten(bytesPerFrame) + queued +
                             2 * (kLargestDeviceFrames + kStdioLagBytes / bytesPerFrame);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (FramesWritten(bytesPerFrame) < drained && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int32_t clock = player->Clock();
    player->Stop();
    player->FreeModule(module_);
    player->Close();

    // Everything was taken; the last device buffer of it is still on its way out.
    EXPECT_LT(clock, ClockOf(format.firstFrame + queued));
    EXPECT_GE(clock, ClockOf(format.firstFrame + queued - kLargestDeviceFrames));
    const std::vector<uint8_t> written = Written();
    const std::vector<int16_t> pcm = ReferencePcm(bytes, format.firstFrame + queued, channels);
    const std::vector<int16_t> played(pcm.begin() + ptrdiff_t(format.firstFrame * channels), pcm.end());
    const std::vector<uint8_t> expected = DeviceBytes(played, format.sixteenBit);
    const size_t lead = LeadingSilence(written, expected, bytesPerFrame, silence);
    ASSERT_NE(lead, SIZE_MAX);
    ASSERT_GE(written.size(), lead * bytesPerFrame + expected.size());
    const auto ours = written.begin() + ptrdiff_t(lead * bytesPerFrame);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), ours));
    EXPECT_TRUE(std::all_of(ours + ptrdiff_t(expected.size()), written.end(),
                            [silence](uint8_t byte) { return byte == silence; }));
  }
}

TEST_F(DiskAudioTest, PositionAndClockFollowTheDevice) {
  // A short queue, so that it wraps around a few times; topped up every few
  // milliseconds, it still never runs dry.
  setup_.bufferLength = kMusicClockOne / 2;
  setup_.minimumChunk = kMusicClockOne / 20;
  const int32_t playFor = ClockOf(kRate * 5 / 4);
  auto player = MakeMusicPlayer();
  const std::vector<uint8_t> bytes = music_test::BuildXm();
  ASSERT_TRUE(Prepare(*player, bytes));
  ASSERT_TRUE(player->Start(module_));
  struct Reading {
    uint64_t before, after;  // frames in the file around the queries
    uint64_t heard;          // by the clock, one frame short at most
  };
  std::vector<Reading> readings;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  int32_t previous = 0;
  while (previous < playFor && std::chrono::steady_clock::now() < deadline) {
    player->IdleRoutine()();
    const uint64_t before = FramesWritten();
    const uint32_t position = player->Position();
    const int32_t clock = player->Clock();
    const uint64_t after = FramesWritten();
    const uint64_t heard = uint64_t(clock) * kRate / kMusicClockOne;
    ASSERT_GE(clock, previous);
    // Both come from the same sample, up to one render step of dating.
    const uint32_t early = ExpectedPosition(heard > 64 ? heard - 64 : 0), late = ExpectedPosition(heard + 1);
    ASSERT_TRUE(position == early || position == late) << std::hex << position << " at frame " << heard;
    readings.push_back({before, after, heard});
    previous = clock;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  player->Stop();
  player->FreeModule(module_);
  player->Close();
  EXPECT_GE(previous, playFor);
  EXPECT_GT(readings.size(), 1u);

  const std::vector<uint8_t> written = Written();
  const std::vector<uint8_t> expected = DeviceBytes(ReferencePcm(bytes, readings.back().heard), true);
  const size_t silence = LeadingSilence(written, expected, 4);
  ASSERT_NE(silence, SIZE_MAX);
  ASSERT_GE(written.size(), silence * 4 + expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), written.begin() + ptrdiff_t(silence * 4)));
  // The clock trails what the device has taken by its buffer, never more.
  for (const Reading& r : readings) {
    SCOPED_TRACE(r.heard);
    EXPECT_GE(r.heard + 1 + kLargestDeviceFrames + silence, r.before);
    EXPECT_LE(r.heard + silence, r.after + kStdioLagBytes / 4);
  }
}

TEST_F(MusicPlayerTest, WithoutAnOutputDevicePlaysSilentlyAndSaysSoOnce) {
  struct Case {
    const char* driver;  // nullptr: sound off, nothing is opened
    int32_t soundOff;
    size_t stderrLines;
  } cases[] = {{"no_such_driver", 0, 1}, {"no_such_driver", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.soundOff);
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    setup_.soundOff = c.soundOff;
    auto player = MakeMusicPlayer();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const bool ready = Prepare(*player, music_test::BuildXm());
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(ready);
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), ptrdiff_t(c.stderrLines)) << errors;
    ASSERT_TRUE(player->Start(module_));
    EXPECT_TRUE(player->IdleRoutine());
    EXPECT_GE(player->Clock(), 0);
    player->Stop();
    player->FreeModule(module_);
    player->Close();
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
