// A scene drawn into a zooming echo of the frames before it, under the three rising
// text columns.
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

void FeedbackScenePart() {
  const ModeDouble e = timer.Update(kUnitsPerSecond);
  // No clear: the previous picture, magnified about the centre, is what the scene is
  // drawn over, so everything keeps echoing outward.
  ZoomFeedback();
  SetCameraPingPong(*scene9);
  DrawScene(*scene9, *envmap, DrawEnvMapped);
  ScrollColumns(e);
}
