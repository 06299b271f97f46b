#include "tools/showtool/scene_views.h"

#include <algorithm>

#include "math3d/track.h"
#include "scenefile/scene.h"

namespace {

// A file may claim billions of frames; ten minutes of flight at 60 frames per second
// is more than any scene plays, and stepping further would only keep the tool busy.
constexpr uint32_t kMaxSteps = 36000;

uint32_t FlightFrames(const Scene& scene) {
  const uint32_t frames = scene.lastFrame > scene.firstFrame ? scene.lastFrame - scene.firstFrame : 0;
  return std::min(frames, kMaxSteps);
}

}  // namespace

std::vector<Bitmap> DrawSceneMoments(Renderer& renderer, std::string_view sceneName, const Bitmap& environment,
                                     DrawCall draw, int moments) {
  Scene scene(sceneName);
  PrepareScene(scene);
  scene.cameraPositionTrack.loopMode |= kLoopReverse;
  scene.cameraTargetTrack.loopMode |= kLoopReverse;
  for (OBJECT& object : scene.objects) object.colour = kWireColour;
  renderer.scene = &scene;
  renderer.texture = environment.pixels.data();

  const uint32_t frames = FlightFrames(scene);
  std::vector<uint32_t> scratch(size_t(kViewWidth) * kViewHeight);
  std::vector<Bitmap> views;
  uint32_t drawn = 0;
  for (int k = 0; k < moments; ++k) {
    const uint32_t at = uint32_t(uint64_t(frames) * uint64_t(k) / uint64_t(moments));
    // Outlines are the cheapest drawing that steps the tracks.
    for (; drawn < at; ++drawn) DrawWireframe(renderer, scratch.data());
    Bitmap& view = views.emplace_back(kViewWidth, kViewHeight);
    draw(renderer, view.pixels.data());
    ++drawn;
  }
  renderer.scene = nullptr;
  return views;
}
