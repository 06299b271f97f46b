// A bulge travelling over a scene's mesh, pushing the vertices it passes outward, in
// front of the lone house, with a keyed picture on top.
#include <algorithm>

#include "bitmap/blit.h"
#include "bitmap/unseen_frame.h"
#include "effects/part_steps.h"
#include "effects/parts.h"
#include "math3d/matrix.h"
#include "math3d/mode_real.h"
#include "show/assets.h"
#include "show/frame.h"
#include "show/show_clock.h"

namespace {

// The bulge centre starts at (70, 70, 70) and tumbles on a sphere of radius ~121.2
// about the origin, so the origin itself is never inside the bulge.
constexpr float kCentreStart = 70;
constexpr float kBulgeRadius = 100;

constexpr int kPictureY = 20;

}  // namespace

void BumpScenePart() {
  const ModeDouble t = ShowClock;
  VECTOR centre(kCentreStart, kCentreStart, kCentreStart);
  MATRIX tumble;
  SetRotation(tumble, 3.52 * t + 2.2134, 1.78 * t - 3.534, 2.25 * t + 2.1234);
  centre *= tumble;

  // scene7b keeps the rest shape; a short copy must not make the walk leave either array.
  const Scene& rest = *scene7b;
  Scene& bumped = *scene7;
  // The mesh is made afresh from its rest shape on every frame that is drawn.
  const uint32_t count = unseenFrame ? 0
                                     : std::min({rest.vertexCount, bumped.vertexCount, uint32_t(rest.vertices.size()),
                                                 uint32_t(bumped.vertices.size())});
  for (uint32_t k = 0; k < count; ++k) {
    const VECTOR& p = rest.vertices[k].position;
    const ModeFloat distance = Length(p - centre);
    if (!(distance < kBulgeRadius)) {
      bumped.vertices[k].position = p;
      continue;
    }
    // Out along the vertex's own direction by how deep it lies inside the bulge. |p|
    // is at least ~21 here (the centre is ~121.2 out), so the division is safe.
    const ModeFloat push = Narrow(1.0 + (kBulgeRadius - ModeDouble(distance)) / Length(p));
    bumped.vertices[k].position = p * push;
  }

  SetCameraPingPong(bumped);
  BlitCopy(*house, 0, 0, currentFrame);
  DrawScene(bumped, *envmap3, DrawEnvMappedAdditive);
  BlitTransparent(*freak, 0, kPictureY, currentFrame);
}
