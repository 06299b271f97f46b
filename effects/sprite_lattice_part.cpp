// A rotating 10x10x10 lattice of glows, added and subtracted in turn, flying through
// a zooming echo of itself.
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

constexpr int kLatticeSide = 10;
constexpr int kLatticeOrigin = -50;  // lattice coordinates run -50 to 40
constexpr int kLatticeSpacing = 10;
constexpr int kMiddleLayer = 5;
constexpr double kEyeDistance = 100;  // points at z >= 100 are behind the eye
constexpr double kProjectionScale = 256;
constexpr double kCentreX = 160;
constexpr double kCentreY = 120;

int LatticeCoordinate(int index) { return kLatticeOrigin + kLatticeSpacing * index; }

}  // namespace

void SpriteLatticePart() {
  const ModeDouble t = ShowClock;
  ZoomFeedback();
  MATRIX spin;  // the whole lattice
  SetRotation(spin, 0.2 * t, 0.1 * t, 0.3 * t);

  // Each layer m turns about y by an angle that swings with cos t and grows with the
  // layer's distance from the middle; it depends on m alone, so it is made once per layer.
  MATRIX layerTurn[kLatticeSide];
  for (int m = 0; m < kLatticeSide; ++m) {
    SetRotation(layerTurn[m], 0, 2.5 * Cos(-t) * (ModeDouble(m - kMiddleLayer) * 0.1), 0);
  }

  for (int l = 0; l < kLatticeSide; ++l) {
    // Each plane's x is scaled by its own phase, so the planes swing through the centre in turn.
    const ModeDouble swing = Sin(t + 0.2 * ModeDouble(l));
    // The echo keeps any point that lands one pixel off, so every step counts.
    const ModeFloat x = Narrow(ModeDouble(LatticeCoordinate(l)) * swing);
    for (int m = 0; m < kLatticeSide; ++m) {
      const float y = static_cast<float>(LatticeCoordinate(m));
      for (int n = 0; n < kLatticeSide; ++n) {
        const ModeVector p = Transform(Transform(VECTOR(x, y, float(LatticeCoordinate(n))), layerTurn[m]), spin);
        const ModeDouble w = 1.0 / (p.z - kEyeDistance);
        if (!(w < 0.0)) continue;  // at or behind the eye (w infinite or positive)
        const int sx = Trunc(kCentreX + kProjectionScale * p.x * w);
        const int sy = Trunc(kCentreY + kProjectionScale * p.y * w);
        if (n % 2 == 1) {
          BlitAdd(*part1, sx, sy, currentFrame);
        } else {
          BlitSubtract(*part1, sx, sy, currentFrame);
        }
      }
    }
  }
}
