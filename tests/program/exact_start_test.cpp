// A show that begins at --start looks and sounds exactly as a whole run does from
// there on, and a recording at 30 frames a second is every other frame of one at 60.
// The ranges start inside a zoom-echo row (the echo reads the previous picture),
// inside a keyframed scene (its tracks step once per drawn frame), inside the
// credits (their timer runs from the part's first frame), deep in a chain of echoes,
// right after a cut and near the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/asset_path.h"
#include "platform/music_player.h"
#include "program/command_line.h"
#include "program/offline_show.h"
#include "show/frame.h"
#include "show_data.h"

namespace {

constexpr size_t kChannels = 2;

struct Recording {
  std::vector<uint64_t> frames;  // a hash of each picture handed over
  std::vector<int16_t> sound;
};

uint64_t HashPixels(const uint32_t* pixels) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (int i = 0; i < kFramePixels; ++i) hash = (hash ^ pixels[i]) * 1099511628211ull;
  return hash;
}

Recording Record(int fps, std::optional<MusicPosition> start, MusicPosition end) {
  SetDataRoot(GeneratedData());
  Recording recording;
  OfflineShow show(fps, true, start, end);
  OfflineHooks hooks;
  hooks.onSound = [&](std::span<const int16_t> samples) {
    recording.sound.insert(recording.sound.end(), samples.begin(), samples.end());
  };
  hooks.onFrame = [&](const OfflineFrame& frame) { recording.frames.push_back(HashPixels(frame.pixels)); };
  const char* arguments[] = {"show", "nosound"};
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = show.Run(2, arguments, hooks);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 0);
  return recording;
}

struct Case {
  const char* name;
  MusicPosition start;
  int fps;
};

constexpr size_t kSamplesPerFrame = kChannels * size_t(44100 / kShowFrameRate);

// Each range, recorded on its own, is the whole run's tail from its first frame on.
void ExpectTails(std::span<const Case> cases, std::optional<MusicPosition> end) {
  const Recording whole = Record(kShowFrameRate, std::nullopt, end.value_or(ShowEndPosition()));
  ASSERT_GT(whole.frames.size(), 1000u);
  ASSERT_EQ(whole.sound.size(), whole.frames.size() * kSamplesPerFrame);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Recording part = Record(c.fps, c.start, end.value_or(ShowEndPosition()));
    ASSERT_FALSE(part.frames.empty());
    const size_t step = size_t(kShowFrameRate / c.fps);
    // The range begins on a frame of the whole run: its sound is the whole sound's tail.
    ASSERT_EQ(part.sound.size() % kSamplesPerFrame, 0u);
    const size_t first = whole.frames.size() - part.sound.size() / kSamplesPerFrame;
    EXPECT_TRUE(std::equal(part.sound.begin(), part.sound.end(), whole.sound.begin() + first * kSamplesPerFrame));
    ASSERT_EQ(part.frames.size(), (whole.frames.size() - first + step - 1) / step);
    for (size_t k = 0; k < part.frames.size(); ++k) {
      ASSERT_EQ(part.frames[k], whole.frames[first + k * step]) << "frame " << k << " of the range";
    }
  }
}

TEST(ExactStart, ARangeIsTheWholeRunsTailFrameForFrameAndSampleForSample) {
  const Case cases[] = {
      {"in a keyframed scene", {5, 40}, kShowFrameRate},
      {"in a zoom echo, on into a scene, at 30 fps", {11, 56}, kShowFrameRate / 2},
      {"in the credits", {15, 4}, kShowFrameRate},
  };
  ExpectTails(cases, MusicPosition{15, 12});
}

// The run-up draws only the frames a later one reads: the two echoes from 35:0 on read
// every frame back to the last one before them; the rows after a cut read none.
TEST(ExactStart, LateRangesMatchTheWholeShowsEnd) {
  const Case cases[] = {
      {"deep in the longest chain of echoes", {36, 40}, kShowFrameRate},
      {"right after the cut from an echo to a scene", {37, 0}, kShowFrameRate},
      {"in the finale", {43, 0}, kShowFrameRate},
      {"where nothing runs and the finale's last picture stays", {44, 0}, kShowFrameRate},
  };
  ExpectTails(cases, std::nullopt);
}

}  // namespace
