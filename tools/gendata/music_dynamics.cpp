#include "tools/gendata/music_dynamics.h"

#include "tools/gendata/music_arrangement.h"

namespace {

// Levels by ear and by meter (integrated loudness of each stretch, rendered): the
// intro a night-time hush that gathers in its last order, the credits a whisper,
// the echoing scene a breath before the run-up, and only the finale at full level.
// Measured with these: intro -22.6 LUFS, credits -23.1, the driving stretches -17.3
// to -20.7, the run-up's last order -17.4 (held back, so the finale's arrival lifts
// 2.7 LU above the loudest moment before it), the finale -15.2; a loudness range of
// 7.6 LU, peaks below -3.7 dBFS.
struct LevelSpan {
  int firstOrder;
  int level;
};
constexpr LevelSpan kLevels[] = {
    {0, 40},  {4, 46},  {5, 54},  {8, 56},  {11, 54}, {12, 57}, {15, 44}, {20, 58}, {22, 56},
    {25, 58}, {30, 58}, {32, 56}, {35, 52}, {36, 48}, {37, 52}, {38, 50}, {39, 64},
};

}  // namespace

int MasterLevelOf(int order) {
  int level = kLevels[0].level;
  for (const LevelSpan& span : kLevels)
    if (order >= span.firstOrder) level = span.level;
  return level;
}

void MarkDynamics(Score& score) {
  for (int order = 0; order < kSongOrders; ++order)
    score.Effect(Score::Row(order), kChMaster, xm::kGlobalVolume, uint8_t(MasterLevelOf(order)));
}
