#include "program/module_position.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/asset_path.h"
#include "base/path_text.h"
#include "platform/module/music_times.h"

const char* const kModuleName = "data\\module.xm";

namespace {

constexpr int kFailureStatus = 255;

}  // namespace

double SecondsAtOrFail(MusicTimes& times, const MusicPosition& position, const char* option) {
  const std::optional<double> seconds = times.SecondsAt(position.order, position.row);
  if (seconds) return *seconds;
  // A mistake on the command line: said where the other command-line mistakes go,
  // with the module file as the user's --data names it.
  const std::string module = PathText(ResolveAssetPath(kModuleName));
  std::fflush(stdout);
  std::fprintf(stderr, "show: %s %u:%u: %s has no such position\n", option, position.order, position.row,
               module.c_str());
  std::exit(kFailureStatus);
}

void CheckModulePositions(const std::optional<MusicPosition>& start, const std::optional<MusicPosition>& end) {
  if (!start && !end) return;
  MusicTimes times;
  if (!times.Load(kModuleName)) return;
  if (start) SecondsAtOrFail(times, *start, "--start");
  if (end) SecondsAtOrFail(times, *end, "--end");
}
