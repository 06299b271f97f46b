// A scene twisted about its centre, more the farther a vertex lies from it, in front
// of the bridge at night, with a looping column of text rising over it.
#include <algorithm>
#include <cmath>

#include "bitmap/blit.h"
#include "bitmap/unseen_frame.h"
#include "effects/part_steps.h"
#include "effects/part_timer.h"
#include "effects/parts.h"
#include "math3d/matrix.h"
#include "math3d/mode_real.h"
#include "show/assets.h"
#include "show/frame.h"
#include "show/show_clock.h"

namespace {

PartTimer timer;
constexpr double kUnitsPerSecond = part_clock::kTwistUnitsPerSecond;
constexpr double kLoopLength = part_clock::kTwistLoopLength;

// A vertex's phase lag grows with its squared distance from the centre.
constexpr double kLagPerSquaredUnit = 5e-07;

constexpr int kFastColumnX = 230;
constexpr double kSlowColumnSpeed = 0.25;  // the subtracted column rises at a quarter speed

}  // namespace

void TwistScenePart() {
  const ModeDouble e = timer.Update(kUnitsPerSecond);
  // The frame that passes the loop length still draws with its own e; the next one
  // counts from 0 again.
  if (e > kLoopLength) TimerRestart(timer.handle());
  const ModeDouble t = ShowClock;

  // scene8b keeps the rest shape; a short copy must not make the walk leave either array.
  const Scene& rest = *scene8b;
  Scene& twisted = *scene8;
  // The mesh is made afresh from its rest shape on every frame that is drawn.
  const uint32_t count = unseenFrame ? 0
                                     : std::min({rest.vertexCount, twisted.vertexCount, uint32_t(rest.vertices.size()),
                                                 uint32_t(twisted.vertices.size())});
  MATRIX turn;
  for (uint32_t k = 0; k < count; ++k) {
    const VECTOR& p = rest.vertices[k].position;
    const ModeDouble length = Length(p);
    const ModeDouble lag = length * length * kLagPerSquaredUnit;
    // Each angle is itself a sine or cosine, so it swings within one radian.
    SetRotation(turn, Sin(0.5 * t - lag), Cos(0.75 * t - lag), Sin(t - lag));
    twisted.vertices[k].position = Transform(p, turn);
  }

  SetCameraPingPong(twisted);
  BlitCopy(*bridge, 0, 0, currentFrame);
  DrawScene(twisted, *envmap2, DrawEnvMapped);
  BlitAdd(*scroll4, kFastColumnX, Trunc(-e), currentFrame);
  BlitSubtract(*scroll4, 0, Trunc(-kSlowColumnSpeed * e), currentFrame);
}
