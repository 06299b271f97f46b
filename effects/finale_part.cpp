// The closing part: a tinted wireframe scene with the title and an emblem sliding in,
// then the emblem alone, then black.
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
constexpr double kUnitsPerSecond = part_clock::kFinaleUnitsPerSecond;

constexpr uint32_t kFirstTint = 0x3C140F;
constexpr uint32_t kTintStep = 256;  // green rises by 1 per object, carrying unchecked

// The title goes at 200 (10 s), the scene at 400 (20 s), the emblem at 10000.
constexpr double kTitleGone = 200;
constexpr double kSceneGone = part_clock::kFinaleSceneGone;
constexpr double kEmblemGone = 10000;

constexpr int kTitleY = 55;
constexpr double kEmblemStart = 80;  // the emblem enters at x = -80
constexpr int kEmblemRestX = 120;
constexpr int kEmblemY = 80;

}  // namespace

void FinalePart() {
  const ModeDouble e = timer.Update(kUnitsPerSecond);
  Scene& scene = *scene6;
  SetCameraPingPong(scene);
  for (uint32_t k = 0; k < scene.objectCount && k < scene.objects.size(); ++k) {
    scene.objects[k].colour = kFirstTint + kTintStep * k;
  }
  ClearFrame();

  if (e >= kEmblemGone) return;
  // The scene's tracks step only on the frames it is drawn in.
  if (e < kSceneGone) DrawScene(scene, *envmap2, DrawWireframe);
  if (e < kTitleGone) {
    BlitTransparent(*ammount, 0, kTitleY, currentFrame);
    BlitAdd(*quelb, Trunc(e - kEmblemStart), kEmblemY, currentFrame);
    return;
  }
  BlitAdd(*quelb, kEmblemRestX, kEmblemY, currentFrame);
}
