#include "tools/gendata/music_tempo.h"

#include "tools/gendata/music_arrangement.h"

namespace {

// At 4 ticks a row an order of 64 rows lasts 640 / BPM seconds, a bar 320 / BPM.
// Each tempo is worked out from the clock of the part that plays over it:
//
//  orders  BPM  order s  why
//  0-4     138  4.638    The intro's panorama moves from the part's first frame at (0, 1)
//                        (0.072 s) and rests at 1802 / 80 = 22.525 s of its clock, so at
//                        22.60 s; the five orders end at 23.19 s, 0.59 s after it settles.
//  5-14    130  4.923    The band's own pace. Nothing there runs out: the text columns of
//                        the warp scene (1400 px rising 40 px/s) last 29 s.
//  15-19   165  3.879    The credits' last pair leaves at 2890 / 160 = 18.06 s; five orders
//                        last 19.39 s, so the last chord alone is 1.33 s, less than a bar
//                        (1.94 s). The drums play half time here, so it still feels slow.
//  20-31   130  4.923    The twist's text restarts on the first 60 Hz frame past 784 / 160
//                        = 4.9 s, after 295 frames = 4.917 s: one loop per order (two
//                        bars), 6 ms apart after a loop. The scroll scene's five orders
//                        (24.6 s) stay inside the 29 s its text columns last.
//  32-36   137  4.672    The ground scene's column (600 px) falls from -600 at 60 px/s and
//                        its last glow leaves the bottom edge after (600 + 240) / 60 =
//                        14.0 s; three orders last 14.01 s.
//  37-38   142, 147      The run-up gathers pace into the finale.
//  39-42   152  4.211    The finale draws its scene for 400 / 20 = 20 s: 16.84 s here ...
//  43-44   140  4.571    ... and the broader last order: the final chord strikes at 19.13 s,
//                        the scene goes at 20 s and (44, 0) comes at 21.41 s, within the last
//                        bar (2.29 s), by when the chord has died away.
struct TempoSpan {
  int firstOrder;
  int bpm;
};
constexpr TempoSpan kTempoMap[] = {{0, 138},  {5, 130},  {15, 165}, {20, 130}, {32, 137},
                                   {37, 142}, {38, 147}, {39, 152}, {43, 140}};

constexpr double kTickSecondsAtOneBpm = 2.5;

}  // namespace

int TempoOf(int order) {
  int bpm = kTempoMap[0].bpm;
  for (const TempoSpan& span : kTempoMap)
    if (order >= span.firstOrder) bpm = span.bpm;
  return bpm;
}

double RowSeconds(int order) { return kMusicSpeed * kTickSecondsAtOneBpm / TempoOf(order); }

double SecondsAt(int order, int row) {
  double seconds = 0;
  for (int o = 0; o < order; ++o) seconds += kRowsPerPattern * RowSeconds(o);
  return seconds + row * RowSeconds(order);
}

void MarkTempo(Score& score) {
  for (int order = 0; order < kSongOrders; ++order)
    score.Effect(Score::Row(order), kChConductor, xm::kSetSpeed, uint8_t(TempoOf(order)));
}
