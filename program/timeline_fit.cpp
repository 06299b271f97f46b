/*
 * Loads the show's module timing and checks, row by row in table order, that it reaches every
 * timeline start, reporting the first one it lacks on standard error.
 */
#include "program/timeline_fit.h"

#include <cstdio>

#include "base/asset_path.h"
#include "base/path_text.h"
#include "platform/module/music_times.h"
#include "program/module_position.h"

std::optional<MusicPosition> FirstMissingTimelinePosition(MusicTimes& times) {
  for (const TimelineEntry& entry : Timeline) {
    // An empty answer from SecondsAt counts as a position the module never plays.
    if (!times.SecondsAt(entry.startOrder, entry.startRow)) return MusicPosition{entry.startOrder, entry.startRow};
  }
  return std::nullopt;
}

void WarnOfMissingTimelinePositions() {
  MusicTimes times;
  // Load failure stays silent here.
  if (!times.Load(kModuleName)) return;
  const std::optional<MusicPosition> missing = FirstMissingTimelinePosition(times);
  if (!missing) return;
  std::fprintf(stderr,
               "show: [%s] has no position %u:%u, where the show's timeline starts a part; the show plays it as "
               "far as it goes\n",
               PathText(ResolveAssetPath(kModuleName)).c_str(), unsigned(missing->order), unsigned(missing->row));
}
