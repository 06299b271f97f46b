// A cut-off XM file must never load: the music library accepts one and plays the
// missing patterns and samples as silence.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "music_test_module.h"
#include "platform/music_player.h"
#include "platform/xm_extent.h"
#include "support/temp_dir.h"

namespace {

TEST(HardeningXmExtent, EveryCutOfAModuleIsIncompleteAndTheWholeIsComplete) {
  std::vector<uint8_t> xm = music_test::BuildXm();
  ASSERT_TRUE(XmFileIsComplete(xm));
  // Every length from zero up to one byte short must be refused, so no cut point can pass.
  for (size_t size = 0; size < xm.size(); ++size) {
    ASSERT_FALSE(XmFileIsComplete(std::span(xm.data(), size))) << "cut to " << size << " of " << xm.size();
  }
  // One extra byte after the module still counts as complete.
  xm.push_back(0);  // trailing bytes after the last sample are harmless
  EXPECT_TRUE(XmFileIsComplete(xm));
}

TEST(HardeningXmExtent, TheGeneratedModuleIsComplete) {
  std::ifstream in(std::filesystem::path(SHOW_BIN_DIR) / "data" / "module.xm", std::ios::binary);
  ASSERT_TRUE(in) << "the build generates data/module.xm";
  std::vector<uint8_t> xm{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(XmFileIsComplete(xm));
  // Losing even the last byte of the built file makes it incomplete.
  EXPECT_FALSE(XmFileIsComplete(std::span(xm.data(), xm.size() - 1)));
}

TEST(HardeningXmExtent, APlayerRefusesAModuleCutInsideItsPatternsOrSamples) {
  const std::vector<uint8_t> xm = music_test::BuildXm();
  const size_t firstPattern = 60 + 276;
  // These cuts fall 20 bytes past firstPattern, 30 bytes before the end, and 1 byte before the
  // end.
  const size_t cuts[] = {firstPattern + 20, xm.size() - 30, xm.size() - 1};
  TempDir dir;
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    // Each cut is written to a file so it goes through the player's normal file loading.
    const std::string path = dir.Write("cut.xm", std::vector<uint8_t>(xm.begin(), xm.begin() + long(cut)));
    auto player = MakeOfflineMusicPlayer(60, false);
    ASSERT_TRUE(player->Init(MusicSetup{}));
    MusicFile file;
    ASSERT_TRUE(file.Open(path));
    MusicModule module;
    // For every cut, loading reports kMusicNotAModule and leaves the module unloaded rather than
    // half-filled.
    EXPECT_EQ(player->LoadModule(file, module), kMusicNotAModule);
    EXPECT_FALSE(module.IsLoaded());
  }
}

}  // namespace
