// A mesh that swells and ripples with the music's time over a fixed background.
#include <algorithm>
#include <cmath>

#include "bitmap/blit.h"
#include "bitmap/unseen_frame.h"
#include "effects/part_steps.h"
#include "effects/parts.h"
#include "math3d/mode_real.h"
#include "show/assets.h"
#include "show/frame.h"
#include "show/show_clock.h"

namespace {

constexpr double kSwell = 0.005;  // a vertex moves out by kSwell * |p|^2 * F

}  // namespace

void BlobScenePart() {
  const ModeDouble t = ShowClock;
  BlitCopy(*zigzag, 0, 0, currentFrame);

  // scene2b keeps the rest shape; both are loads of one file, but a short copy must
  // not make the walk leave either array.
  const Scene& rest = *scene2b;
  Scene& blob = *scene2;
  // The mesh is made afresh from its rest shape on every frame that is drawn.
  const uint32_t count = unseenFrame ? 0
                                     : std::min({rest.vertexCount, blob.vertexCount, uint32_t(rest.vertices.size()),
                                                 uint32_t(blob.vertices.size())});
  const ModeDouble pulse = Sin(3.0 * t);
  const ModeDouble sway = Cos(2.0 * t);
  for (uint32_t k = 0; k < count; ++k) {
    const VECTOR& p = rest.vertices[k].position;
    const ModeVector q = p;
    const ModeFloat theta = Narrow(Atan2(q.z, q.x));
    const ModeFloat phi = Narrow(Atan2(q.z, Sqrt(Square(q.x) + Square(q.y))));
    const ModeFloat tilt = Narrow(phi * sway);
    const ModeDouble F = 1.0 + (pulse + tilt + theta) * 0.5;
    const ModeFloat S = Narrow(1.0 + Length(p) * kSwell * F);
    blob.vertices[k].position = p * S;
  }

  SetCameraPingPong(blob);
  // The moved vertices need fresh normals whenever the mesh is drawn.
  if (!blob.objects.empty()) blob.objects[0].flags |= kObjectRecomputeNormals;
  DrawScene(blob, *envmap, DrawEnvMapped);
}
