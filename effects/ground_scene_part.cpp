// A wireframe scene with its objects tinted and its ground darkened, under a keyed
// picture and a column of text coming down from above.
#include <optional>
#include <string>
#include <string_view>

#include "base/fatal.h"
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
constexpr double kUnitsPerSecond = part_clock::kGroundUnitsPerSecond;

constexpr uint32_t kFirstTint = 0x502E19;
constexpr uint32_t kTintStep = 512;  // green rises by 2 per object, carrying unchecked
constexpr std::string_view kGroundName = "ground";
constexpr uint32_t kGroundTint = 0x28170C;
// The file scene5 was loaded from, as the loader names it.
constexpr std::string_view kSceneFile = "data\\3ds\\scene5.3ds";

constexpr int kPictureY = 40;
constexpr int kTextX = 40;
constexpr double kTextStart = part_clock::kGroundTextStart;

// The first object named "ground". The scene file is the user's to replace, so one
// without it ends the show with a line naming that file rather than drawing on.
OBJECT& Ground(Scene& scene) {
  if (const std::optional<uint32_t> k = LookupObject(scene, kGroundName)) return scene.objects[*k];
  Fatal("[" + std::string(kSceneFile) + "]: no object named " + std::string(kGroundName) + ".");
}

}  // namespace

void GroundScenePart() {
  ClearFrame();
  Scene& scene = *scene5;
  SetCameraPingPong(scene);
  const ModeDouble e = timer.Update(kUnitsPerSecond);

  for (uint32_t k = 0; k < scene.objectCount && k < scene.objects.size(); ++k) {
    scene.objects[k].colour = kFirstTint + kTintStep * k;
  }
  Ground(scene).colour = kGroundTint;  // set last: it wins over its own tint

  DrawScene(scene, *envmap2, DrawWireframe);
  BlitTransparent(*pilz1, 0, kPictureY, currentFrame);
  BlitAdd(*scroll3, kTextX, Trunc(e - kTextStart), currentFrame);
}
