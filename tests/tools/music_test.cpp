#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <libopenmpt/libopenmpt.hpp>
#include <sstream>
#include <vector>

#include "support/temp_dir.h"
#include "tools/gendata/gendata.h"
#include "tools/gendata/music.h"
#include "tools/gendata/xm_writer.h"

namespace {

constexpr int kOrders = 45;
constexpr int kRate = 48000;

std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The module as gendata writes it, made once for all tests here.
const std::vector<uint8_t>& ModuleBytes() {
  static const std::vector<uint8_t> bytes = [] {
    TempDir dir;
    WriteMusic(dir.Path());
    return ReadAll(dir.Path() / "module.xm");
  }();
  return bytes;
}

TEST(Music, LoadsCleanlyWithTheShowsShape) {
  std::ostringstream log;
  openmpt::module mod(ModuleBytes(), log);
  EXPECT_EQ(log.str(), "");
  EXPECT_EQ(mod.get_metadata("type"), "xm");
  EXPECT_EQ(mod.get_num_orders(), kOrders);
  for (int order = 0; order < kOrders; ++order) {
    const int pattern = mod.get_order_pattern(order);
    EXPECT_EQ(mod.get_pattern_num_rows(pattern), 64) << "order " << order;
  }
  EXPECT_GE(mod.get_num_instruments(), 5);
}

TEST(Music, EveryPatternPlaysWholeAtItsOrdersTempo) {
  const xm::Module song = ComposeMusic();
  EXPECT_EQ(song.speed, kMusicSpeed);
  EXPECT_EQ(song.bpm, TempoOf(0));
  // Nothing may cut a pattern short or play it twice: no jump, no break, no pattern
  // loop or delay. The pace changes only on an order's first row.
  for (size_t p = 0; p < song.patterns.size(); ++p) {
    const xm::Pattern& pattern = song.patterns[p];
    for (int row = 0; row < pattern.rows; ++row) {
      for (int channel = 0; channel < pattern.channels; ++channel) {
        const xm::Cell& c = pattern.at(row, channel);
        const bool loopOrDelay = c.effect == xm::kExtended && ((c.param >> 4) == 0x6 || (c.param >> 4) == 0xE);
        EXPECT_FALSE(c.effect == xm::kPositionJump || c.effect == xm::kPatternBreak || loopOrDelay ||
                     (c.effect == xm::kSetSpeed && row != 0))
            << "pattern " << p << " row " << row << " effect " << int(c.effect) << " " << int(c.param);
      }
    }
  }
  // And the player agrees, order by order, within the 0.1 % it loses by counting
  // ticks in whole samples.
  openmpt::module mod(ModuleBytes());
  for (int order = 0; order < kOrders; ++order) {
    const double start = mod.set_position_order_row(order, 0);
    EXPECT_NEAR(start, SecondsAt(order), 1e-3 * SecondsAt(order) + 1e-3) << "order " << order;
    EXPECT_GE(64 * RowSeconds(order), 3.5) << "order " << order;
    EXPECT_LE(64 * RowSeconds(order), 5.5) << "order " << order;
  }
}

TEST(Music, ReachesTheShowsEndAtThreeMinutesTwentyFive) {
  openmpt::module mod(ModuleBytes());
  EXPECT_GE(mod.set_position_order_row(5, 0), 22.5);  // the intro's scroll needs its time
  const double end = mod.set_position_order_row(44, 1);
  EXPECT_NEAR(end, 205.0, 3.0);
  EXPECT_GT(mod.get_duration_seconds(), end);
}

TEST(Music, SameBytesOnEveryRun) {
  TempDir dir;
  WriteMusic(dir.Path());
  EXPECT_TRUE(ReadAll(dir.Path() / "module.xm") == ModuleBytes());
  EXPECT_TRUE(xm::Encode(ComposeMusic()) == ModuleBytes());
}

// Rendered as the show plays it: no clipping, and every pattern the show plays audible.
TEST(Music, EveryPatternSoundsAndNothingClips) {
  openmpt::module mod(ModuleBytes());
  mod.ctl_set_integer("dither", 0);
  std::vector<double> energy(kOrders, 0.0);
  std::vector<long> frames(kOrders, 0);
  float peak = 0;
  std::vector<float> left(1024), right(1024);
  for (;;) {
    const int order = mod.get_current_order();
    const size_t got = mod.read(kRate, left.size(), left.data(), right.data());
    if (got == 0 || order < 0 || order >= kOrders) break;
    for (size_t i = 0; i < got; ++i) {
      peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
      energy[size_t(order)] += double(left[i]) * left[i] + double(right[i]) * right[i];
    }
    frames[size_t(order)] += long(got);
  }
  EXPECT_LT(peak, 0.9f);
  // Order 44 is where the show stops, after the last chord has died away.
  for (int order = 0; order < kOrders - 1; ++order) {
    ASSERT_GT(frames[size_t(order)], 0) << "order " << order;
    const double rmsDb = 10.0 * std::log10(energy[size_t(order)] / (2.0 * frames[size_t(order)]));
    EXPECT_GT(rmsDb, -32.0) << "order " << order;
    EXPECT_LT(rmsDb, -12.0) << "order " << order;
  }
}

}  // namespace
