// A cut-off XM file must never load: the music library accepts one and plays the
// missing patterns and samples as silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "music_test_module.h"
#include "platform/module/xm_extent.h"
#include "platform/music_player.h"
#include "support/temp_dir.h"

namespace {

TEST(XmExtent, EveryCutOfAModuleIsIncompleteAndTheWholeIsComplete) {
  std::vector<uint8_t> xm = music_test::BuildXm();
  ASSERT_TRUE(XmFileIsComplete(xm));
  for (size_t size = 0; size < xm.size(); ++size) {
    ASSERT_FALSE(XmFileIsComplete(std::span(xm.data(), size))) << "cut to " << size << " of " << xm.size();
  }
  xm.push_back(0);  // trailing bytes after the last sample are harmless
  EXPECT_TRUE(XmFileIsComplete(xm));
}

TEST(XmExtent, TheGeneratedModuleIsComplete) {
  std::ifstream in(std::filesystem::path(SHOW_BIN_DIR) / "data" / "module.xm", std::ios::binary);
  ASSERT_TRUE(in) << "the build generates data/module.xm";
  std::vector<uint8_t> xm{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(XmFileIsComplete(xm));
  EXPECT_FALSE(XmFileIsComplete(std::span(xm.data(), xm.size() - 1)));
}

// The test module's one sample is its last 64 bytes, after a 40-byte header. Marked
// as packed in 4-bit deltas it needs only 64 / 2 + 16 bytes; the mark means nothing
// on a 16-bit sample. The music library must load every file called complete.
TEST(XmExtent, PackedSamplesCountHalfTheirLengthAndATable) {
  constexpr size_t kSampleBytes = 64, kPackedBytes = 48, kHeaderBytes = 40;
  constexpr size_t kTypeAt = 14, kPackingAt = 17;
  struct Case {
    const char* name;
    uint8_t packing, typeBits;
    size_t dataBytes;
  } cases[] = {
      {"packed", 0xAD, 0, kPackedBytes},
      {"packed mark on a 16-bit sample", 0xAD, 0x10, kSampleBytes},
      {"other reserved value", 0x01, 0, kSampleBytes},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> xm = music_test::BuildXm();
    const size_t header = xm.size() - kSampleBytes - kHeaderBytes;
    xm[header + kPackingAt] = c.packing;
    xm[header + kTypeAt] |= c.typeBits;
    xm.resize(header + kHeaderBytes + c.dataBytes);
    EXPECT_TRUE(XmFileIsComplete(xm));
    EXPECT_FALSE(XmFileIsComplete(std::span(xm.data(), xm.size() - 1)));
    auto player = MakeOfflineMusicPlayer(60, false);
    ASSERT_TRUE(player->Init(MusicSetup{}));
    MusicFile file;
    ASSERT_TRUE(file.Open(dir.Write("packed.xm", xm)));
    MusicModule module;
    EXPECT_EQ(player->LoadModule(file, module), kMusicLoaded);
  }
}

TEST(XmExtent, APlayerRefusesAModuleCutInsideItsPatternsOrSamples) {
  const std::vector<uint8_t> xm = music_test::BuildXm();
  const size_t firstPattern = 60 + 276;
  const size_t cuts[] = {firstPattern + 20, xm.size() - 30, xm.size() - 1};
  TempDir dir;
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    const std::string path = dir.Write("cut.xm", std::vector<uint8_t>(xm.begin(), xm.begin() + long(cut)));
    auto player = MakeOfflineMusicPlayer(60, false);
    ASSERT_TRUE(player->Init(MusicSetup{}));
    MusicFile file;
    ASSERT_TRUE(file.Open(path));
    MusicModule module;
    EXPECT_EQ(player->LoadModule(file, module), kMusicNotAModule);
    EXPECT_FALSE(module.IsLoaded());
  }
}

// Sample headers of size 0 all lie at one place, so each instrument's samples take
// that one header's length times their count. 65,535 instruments of 65,535 such
// samples fit in 377 bytes; they are counted without walking every header.
TEST(XmExtent, SampleHeadersOfSizeZeroCountTheirOneHeaderForEach) {
  constexpr size_t kSongEnd = 60 + 276, kSampleCountAt = 27, kSampleHeaderSizeAt = 29;
  auto Module = [&](uint16_t instruments, uint32_t instrumentBytes, uint16_t samples, uint32_t sampleLength) {
    std::vector<uint8_t> xm(kSongEnd + instrumentBytes + 40);  // room for either header
    auto put = [&](size_t at, uint32_t value, int bytes) {
      for (int i = 0; i < bytes; ++i) xm[at + size_t(i)] = uint8_t(value >> (8 * i));
    };
    put(58, 0x0104, 2);
    put(60, 276, 4);
    put(72, instruments, 2);
    put(kSongEnd, instrumentBytes, 4);
    put(kSongEnd + kSampleCountAt, samples, 2);
    put(kSongEnd + kSampleHeaderSizeAt, 0, 4);
    if (instrumentBytes > 0) put(kSongEnd + instrumentBytes, sampleLength, 4);
    return xm;
  };
  // One instrument, its header 41 bytes long, three samples of 10 bytes after it.
  std::vector<uint8_t> three = Module(1, 41, 3, 10);
  three.resize(kSongEnd + 41 + 30);
  EXPECT_TRUE(XmFileIsComplete(three));
  EXPECT_FALSE(XmFileIsComplete(std::span(three.data(), three.size() - 1)));
  // Every instrument header at the same place, each sample header on it, of length 0.
  std::vector<uint8_t> stacked = Module(0xFFFF, 0, 0xFFFF, 0);
  stacked.resize(377);
  EXPECT_TRUE(XmFileIsComplete(stacked));
}

}  // namespace
