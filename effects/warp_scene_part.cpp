// A swirling band of texture behind a scene, with three columns of text rising over
// everything.
#include "effects/frame_filter.h"
#include "effects/part_steps.h"
#include "effects/part_timer.h"
#include "effects/parts.h"
#include "math3d/mode_real.h"
#include "show/assets.h"
#include "show/frame.h"
#include "show/show_clock.h"

namespace {

PartTimer timer;
constexpr double kUnitsPerSecond = part_clock::kColumnsUnitsPerSecond;

constexpr int kBandTop = 20;  // screen rows 20 to 139
constexpr int kBandCellRows = 15;

}  // namespace

void WarpScenePart() {
  ClearFrame();
  const ModeDouble e = timer.Update(kUnitsPerSecond);
  SetCameraPingPong(*scene3);
  DrawWobbleBand(kBandTop, kBandCellRows, ShowClock);
  DrawScene(*scene3, *envmap, DrawEnvMapped);
  ScrollColumns(e);
}
