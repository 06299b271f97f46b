#include "tools/gendata/music.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "base/rounding_mode.h"
#include "tools/gendata/gendata.h"
#include "tools/gendata/instruments.h"
#include "tools/gendata/music_arrangement.h"
#include "tools/gendata/music_dynamics.h"
#include "tools/gendata/music_mix.h"

xm::Module ComposeMusic() {
  // The sample maths is the generator's own, but it must give the same bytes even
  // if a caller left the thread in the show's rounding mode.
  DefaultRoundingScope rounding;

  Score score(kChannelCount, kSongOrders);
  Harmony harmony;
  WriteOpening(score, harmony);
  WriteMiddle(score, harmony);
  WriteClosing(score, harmony);
  MarkTempo(score);
  MarkDynamics(score);

  xm::Module song;
  song.name = "lights on the lake";
  song.channels = kChannelCount;
  song.speed = kMusicSpeed;
  song.bpm = uint16_t(TempoOf(0));
  song.patterns = score.TakePatterns();
  // Bass and its sub sit lower than their score volumes, the snare and lead higher,
  // so the tune carries over the low end (measured per channel on a rendering).
  MixDown(song.patterns, {{kBass, 0.75}, {kSnare, 1.15}, {kLead, 1.1}});
  for (int order = 0; order < kSongOrders; ++order) song.orders.push_back(uint8_t(order));
  song.instruments = MakeInstruments();
  return song;
}

void WriteMusic(const std::filesystem::path& dataDir) {
  const std::filesystem::path path = dataDir / "module.xm";
  try {
    xm::WriteFile(ComposeMusic(), path);
  } catch (const std::exception& error) {
    std::printf("gendata: %s: %s\n", path.string().c_str(), error.what());
    std::fflush(stdout);
    std::exit(255);
  }
}
