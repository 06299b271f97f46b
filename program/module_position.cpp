#include "program/module_position.h"

#include <string>

#include "base/fatal.h"
#include "platform/music_times.h"

const char* const kModuleName = "data\\module.xm";

double SecondsAtOrFail(MusicTimes& times, const MusicPosition& position) {
  const std::optional<double> seconds = times.SecondsAt(position.order, position.row);
  if (!seconds) {
    Fatal(std::string(" ") + kModuleName + " has no position " + std::to_string(position.order) + ":" +
          std::to_string(position.row) + ".");
  }
  return *seconds;
}

void CheckModulePositions(const std::optional<MusicPosition>& start, const std::optional<MusicPosition>& end) {
  if (!start && !end) return;
  MusicTimes times;
  if (!times.Load(kModuleName)) return;
  if (start) SecondsAtOrFail(times, *start);
  if (end) SecondsAtOrFail(times, *end);
}
