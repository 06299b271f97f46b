// The show in real time over a range of its music: an invisible window and SDL's
// disk audio driver, which writes what the device plays to a file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <string>
#include <vector>

#include "record_run.h"
#include "support/temp_dir.h"

namespace {

constexpr size_t kWavHeader = 44;
constexpr size_t kChannels = 2;  // 16-bit stereo, as recordings and the device both play
constexpr size_t kRate = 44100;
constexpr int kLineUpFrames = 8;

std::vector<int16_t> Samples(const std::string& bytes) {
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

size_t FirstSound(const std::vector<int16_t>& samples) {
  return size_t(std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; }) - samples.begin());
}

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) { setenv(name, value.c_str(), 1); }
  ~ScopedVariable() { unsetenv(name_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
};

// The speakers hear what a recording of the same range holds: the music was rendered
// from the song's beginning up to --start, not jumped into.
TEST(RealTimeRange, PlaysFromStartToEndAsTheRecordingDoes) {
  TempDir dir;
  const std::vector<std::string> range = {"--start", "20:0", "--end", "20:8"};
  std::vector<std::string> record = {"--record", "recorded", "--fps", "10"};
  record.insert(record.end(), range.begin(), range.end());
  ASSERT_EQ(RunShowProgram(record, dir.Path()).status, 0);

  const std::string heardFile = dir.File("heard.raw");
  ShowRun live;
  {
    ScopedVariable video("SDL_VIDEODRIVER", "offscreen");
    ScopedVariable audio("SDL_AUDIODRIVER", "disk");
    ScopedVariable file("SDL_DISKAUDIOFILE", heardFile);
    live = RunShowProgram(range, dir.Path());
  }
  ASSERT_EQ(live.status, 0) << live.output;
  EXPECT_NE(live.output.find(" loading player & module  done.\n"), std::string::npos) << live.output;
  EXPECT_EQ(live.output.find("failed"), std::string::npos) << live.output;

  const std::vector<int16_t> recorded = Samples(ReadText(dir.Path() / "recorded" / "music.wav").substr(kWavHeader));
  const std::vector<int16_t> heard = Samples(ReadText(heardFile));
  // The device plays silence until the show starts it: line the first sounds up,
  // give or take a few frames in case the first sound is one that rounds to silence.
  const size_t recordedSound = FirstSound(recorded), heardSound = FirstSound(heard);
  ASSERT_LT(recordedSound, kChannels * kRate / 10);  // 20:0 begins with a note
  ASSERT_LT(heardSound, heard.size());
  // The music library may round a sample differently by one step depending on how
  // much it is asked for at a time, and the device asks in other pieces than a
  // recording; a start even one sample off would differ by far more.
  int best = INT32_MAX;
  size_t common = 0;
  for (int shift = -kLineUpFrames; shift <= kLineUpFrames; ++shift) {
    const ptrdiff_t at = ptrdiff_t(heardSound) - ptrdiff_t(recordedSound) + shift * ptrdiff_t(kChannels);
    if (at < 0 || size_t(at) >= heard.size()) continue;
    const size_t length = std::min(recorded.size(), heard.size() - size_t(at));
    int worst = 0;
    for (size_t i = 0; i < length && worst <= best; ++i) {
      worst = std::max(worst, std::abs(int(heard[size_t(at) + i]) - int(recorded[i])));
    }
    if (worst < best) best = worst, common = length;
  }
  EXPECT_LE(best, 1);
  EXPECT_GE(common, kChannels * kRate / 4);
}

}  // namespace
