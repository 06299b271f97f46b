// A scene under three columns of text rising at three speeds.
#include "effects/frame_filter.h"
#include "effects/part_steps.h"
#include "effects/part_timer.h"
#include "effects/parts.h"
#include "math3d/mode_real.h"
#include "show/assets.h"

namespace {

PartTimer timer;
constexpr double kUnitsPerSecond = part_clock::kColumnsUnitsPerSecond;

}  // namespace

void ScrollScenePart() {
  const ModeDouble e = timer.Update(kUnitsPerSecond);
  ClearFrame();
  SetCameraPingPong(*scene1);
  DrawScene(*scene1, *envmap, DrawEnvMapped);
  ScrollColumns(e);
}
