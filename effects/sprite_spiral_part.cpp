// A rotating spiral of 1,000 glows, added and subtracted in turn, thrown into a
// zooming echo of itself.
#include <cmath>

#include "bitmap/blit.h"
#include "effects/frame_filter.h"
#include "effects/part_steps.h"
#include "effects/parts.h"
#include "math3d/matrix.h"
#include "math3d/mode_real.h"
#include "show/assets.h"
#include "show/frame.h"
#include "show/show_clock.h"

namespace {

constexpr int kPointCount = 1000;
constexpr int kMiddlePoint = 500;       // the radius passes through 0 here
constexpr double kRadiusStep = 0.025;   // radius runs -12.5 to 12.475
constexpr double kEyeDistance = 100;    // points at z >= 100 are behind the eye
constexpr double kProjectionScale = 1024;
constexpr double kCentreX = 160;
constexpr double kCentreY = 120;

}  // namespace

void SpriteSpiralPart() {
  const ModeDouble t = ShowClock;
  ZoomFeedback();
  MATRIX spin;
  SetRotation(spin, 0.2 * t, 0.1 * t, 0.3 * t);

  for (int k = 0; k < kPointCount; ++k) {
    const ModeDouble along = ModeDouble(k);
    const ModeDouble radius = ModeDouble(k - kMiddlePoint) * kRadiusStep;
    // The echo keeps any point that lands one pixel off, so every step counts.
    const ModeVector p = Transform(VECTOR(Narrow(Sin(0.2 * along + t) * radius), Narrow(Cos(0.1 * along - t) * radius),
                                          Narrow(Sin(2.0 * t + 0.2 * along) * radius)),
                                   spin);
    const ModeDouble w = 1.0 / (p.z - kEyeDistance);
    if (!(w < 0.0)) continue;  // at or behind the eye (w infinite or positive)
    const int sx = Trunc(kCentreX + kProjectionScale * p.x * w);
    const int sy = Trunc(kCentreY + kProjectionScale * p.y * w);
    if (k % 2 == 1) {
      BlitAdd(*part2, sx, sy, currentFrame);
    } else {
      BlitSubtract(*part2, sx, sy, currentFrame);
    }
  }
}
