// The title panorama slides in from the right and comes to rest; a line of text
// crosses it on the way.
#include "bitmap/blit.h"
#include "effects/frame_filter.h"
#include "effects/part_steps.h"
#include "effects/part_timer.h"
#include "effects/parts.h"
#include "math3d/mode_real.h"
#include "show/assets.h"
#include "show/frame.h"

namespace {

PartTimer timer;
constexpr double kUnitsPerSecond = part_clock::kIntroUnitsPerSecond;

constexpr double kTextStart = 400;    // scroll2 crosses between these two times
constexpr double kTextEnd = 1600;
constexpr double kPanoramaStop = part_clock::kIntroPanoramaStop;
constexpr int kPanoramaRest = -1472;  // passed 0.125 s before the stop, then held
constexpr int kTextRow = 70;

}  // namespace

void IntroScrollPart() {
  const ModeDouble e = timer.Update(kUnitsPerSecond);
  ClearFrame();
  if (e >= kPanoramaStop) {
    BlitCopy(*scroll1, kPanoramaRest, 0, currentFrame);
    return;
  }
  BlitCopy(*scroll1, Trunc(320.0 - e), 0, currentFrame);
  if (e >= kTextStart && e < kTextEnd) BlitAdd(*scroll2, Trunc(720.0 - 1.5 * e), kTextRow, currentFrame);
}
