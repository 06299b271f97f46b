// The five planes of the view frustum, rebuilt from the focal length at every call.
#include <cmath>

#include "math3d/rounding.h"
#include "render/clip.h"
#include "scenefile/scene.h"

namespace {

// Half the angle of view is shaved by this many radians, so that everything inside
// the side planes projects strictly inside the window.
constexpr double kAngleMargin = 0.0001;

}  // namespace

void SetupFrustum(Renderer& renderer) {
  const double f = renderer.scene->focalLength;
  const float a = FloatRoundedDown(std::atan2(static_cast<double>(kWindowHalfWidth), f) - kAngleMargin);
  const float b = FloatRoundedDown(std::atan2(static_cast<double>(kWindowHalfHeight), f) - kAngleMargin);
  // The angles are rounded to float, but their sines and cosines are taken in double
  // and rounded once: the float functions can land one unit in the last place off,
  // which moves the top and bottom planes enough to pick a neighbouring texel. Each
  // rounding is down, as the renderer's mode has it, on targets without modes too.
  const float cosA = FloatRoundedDown(std::cos(static_cast<double>(a)));
  const float sinA = FloatRoundedDown(std::sin(static_cast<double>(a)));
  const float cosB = FloatRoundedDown(std::cos(static_cast<double>(b)));
  const float sinB = FloatRoundedDown(std::sin(static_cast<double>(b)));
  renderer.planes[0] = {VECTOR(0, 0, 1), kNearDistance, kNearBit};
  renderer.planes[1] = {VECTOR(cosA, 0, sinA), 0, kLeftBit};
  renderer.planes[2] = {VECTOR(-cosA, 0, sinA), 0, kRightBit};
  renderer.planes[3] = {VECTOR(0, cosB, sinB), 0, kBottomBit};
  renderer.planes[4] = {VECTOR(0, -cosB, sinB), 0, kTopBit};
}

void ClassifyVertex(const PLANE& plane, CVERTEX& vertex) {
  if (Dot(plane.normal, vertex.position) >= plane.distance) vertex.outcode |= plane.mask;
}
