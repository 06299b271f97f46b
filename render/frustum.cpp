// The five planes of the view frustum, rebuilt from the focal length at every call.
#include <cmath>

#include "math3d/mode_real.h"
#include "render/clip.h"
#include "scenefile/scene.h"

namespace {

// Half the angle of view is shaved by this many radians, so that everything inside
// the side planes projects strictly inside the window.
constexpr double kAngleMargin = 0.0001;

}  // namespace

void SetupFrustum(Renderer& renderer) {
  const double f = renderer.scene->focalLength;
  const ModeDouble halfWidthAngle = std::atan2(static_cast<double>(kWindowHalfWidth), f);
  const ModeDouble halfHeightAngle = std::atan2(static_cast<double>(kWindowHalfHeight), f);
  const ModeFloat a = Narrow(halfWidthAngle - kAngleMargin);
  const ModeFloat b = Narrow(halfHeightAngle - kAngleMargin);
  // The angles are rounded to float, but their sines and cosines are taken in double
  // and rounded once: the float functions can land one unit in the last place off,
  // which moves the top and bottom planes enough to pick a neighbouring texel.
  const ModeFloat cosA = Narrow(std::cos(double{a}));
  const ModeFloat sinA = Narrow(std::sin(double{a}));
  const ModeFloat cosB = Narrow(std::cos(double{b}));
  const ModeFloat sinB = Narrow(std::sin(double{b}));
  renderer.planes[0] = {VECTOR(0, 0, 1), kNearDistance, kNearBit};
  renderer.planes[1] = {VECTOR(cosA, 0, sinA), 0, kLeftBit};
  renderer.planes[2] = {VECTOR(-cosA, 0, sinA), 0, kRightBit};
  renderer.planes[3] = {VECTOR(0, cosB, sinB), 0, kBottomBit};
  renderer.planes[4] = {VECTOR(0, -cosB, sinB), 0, kTopBit};
}

void ClassifyVertex(const PLANE& plane, CVERTEX& vertex) {
  if (Dot(plane.normal, vertex.position) >= plane.distance) vertex.outcode |= plane.mask;
}

// Each frustum plane has zero components (SetupFrustum): a zero term adds nothing to
// the dot product (x + 0 is x when rounding down, and the sign of a zero sum does not
// change a comparison with 0 or -10), so the near plane reads z alone and the sides
// two products each. A coordinate that is not finite makes a zero term NaN, and such
// a vertex takes the planes one by one.
void ClassifyInFrustum(const Renderer& renderer, CVERTEX& vertex) {
  const ModeVector p = vertex.position;
  if (!std::isfinite(float{p.x}) || !std::isfinite(float{p.y}) || !std::isfinite(float{p.z})) {
    for (const PLANE& plane : renderer.planes) ClassifyVertex(plane, vertex);
    return;
  }
  const PLANE* planes = renderer.planes;
  int32_t outcode = 0;
  if (p.z >= planes[0].distance) outcode |= planes[0].mask;
  for (const PLANE& side : {planes[1], planes[2]}) {
    if (p.x * side.normal.x + p.z * side.normal.z >= side.distance) outcode |= side.mask;
  }
  for (const PLANE& side : {planes[3], planes[4]}) {
    if (p.y * side.normal.y + p.z * side.normal.z >= side.distance) outcode |= side.mask;
  }
  vertex.outcode |= outcode;
}
