#include "program/fast_forward.h"

#include <memory>

#include "platform/music_player.h"
#include "platform/music_times.h"
#include "program/command_line.h"
#include "program/fast_forward_progress.h"
#include "program/module_position.h"
#include "program/run_show.h"
#include "show/show_clock.h"

int64_t FastForward(MusicPosition start, std::span<const TimelineEntry> timeline) {
  if (!PositionBefore(MusicPosition{}, start)) return 0;
  // The module has loaded once already; should it fail now, the show simply starts
  // where it is asked to.
  std::unique_ptr<OfflineMusicPlayer> player = MakeOfflineMusicPlayer(kShowFrameRate, false);
  MusicFile file;
  MusicModule module;
  if (!player->Init(MusicSetup{}) || !file.Open(kModuleName) || player->LoadModule(file, module) != kMusicLoaded ||
      !player->UploadSamples(module) || !player->Start(module)) {
    return 0;
  }
  file.Close();
  MusicTimes times;
  const double seconds = times.Load(kModuleName) ? times.SecondsAt(start.order, start.row).value_or(0.0) : 0.0;
  FastForwardProgress progress(start, seconds);
  int64_t frames = 0;
  for (;; ++frames) {
    player->IdleRoutine()();
    ReadMusic(*player);
    if (!PositionBefore(musicPosition, start)) break;
    RunActiveParts(timeline);
    progress.Update(ShowClock);
  }
  player->Stop();
  player->FreeModule(module);
  player->Close();
  return frames;
}
