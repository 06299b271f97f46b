// A wireframe scene whose first object pulses between dark reds and browns, under
// an added picture.
#include <cmath>

#include "bitmap/blit.h"
#include "effects/frame_filter.h"
#include "effects/part_steps.h"
#include "effects/parts.h"
#include "math3d/mode_real.h"
#include "show/assets.h"
#include "show/frame.h"
#include "show/show_clock.h"

namespace {

// Red swings 30 to 70, green 10 to 30, blue stays put.
constexpr float kRedMiddle = 50, kRedSwing = 20;
constexpr float kGreenMiddle = 20, kGreenSwing = 10;
constexpr uint32_t kBlue = 10;

constexpr int kOverlayY = 70;

}  // namespace

void CollapseScenePart() {
  const ModeDouble t = ShowClock;
  ClearFrame();
  Scene& scene = *scene4;
  SetCameraPingPong(scene);
  // A scene without objects has nothing to tint (and nothing to draw).
  if (!scene.objects.empty()) {
    const uint32_t red = uint32_t(Trunc(kRedMiddle + kRedSwing * Cos(t)));
    const uint32_t green = uint32_t(Trunc(kGreenMiddle + kGreenSwing * Sin(t)));
    scene.objects[0].colour = (red << 16) + (green << 8) + kBlue;
  }
  DrawScene(scene, *envmap2, DrawWireframe);
  BlitAdd(*collapse, 0, kOverlayY, currentFrame);
}
