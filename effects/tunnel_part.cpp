// A tube of texture streaming toward the viewer and darkening into its far end, laid
// over a wobbling copy of the same texture and framed by a picture.
#include <cmath>

#include "bitmap/blit.h"
#include "bitmap/unseen_frame.h"
#include "effects/frame_filter.h"
#include "effects/grid_warp.h"
#include "effects/part_steps.h"
#include "effects/parts.h"
#include "math3d/rounding.h"
#include "math3d/vector.h"
#include "show/assets.h"
#include "show/frame.h"
#include "show/show_clock.h"

namespace {

constexpr int kTop = 20;  // screen rows 20 to 219
constexpr int kCellRows = 25;
constexpr int kCellColumns = 40;

// The line of sight through grid point (i, j) is (i - 13.5, j - 20.5, 18.5): half-integer
// x and y, so it never runs along the tube's axis.
constexpr double kCentreRow = 13.5;
constexpr double kCentreColumn = 20.5;
constexpr float kEyeDepth = 18.5;
constexpr double kRadiusSquared = 10000;  // the root solves a k^2 + b k - 10000 = 0

constexpr double kTravel = 10;        // T: units of depth per second
constexpr double kStream = 14;        // the texture streams 14 T further on
constexpr double kAlongScale = 0.3;   // texels per unit of depth
constexpr double kAroundScale = 512;  // texels per half turn: two turns of the texture
constexpr double kOneOverPi = 0.3183098861837907;
constexpr double kDarkening = -0.1;   // light per unit of depth; one light unit is ~4 levels

// Writes u, v and light of every grid point the tube is drawn with.
void FillTunnelGrid(double t) {
  if (unseenFrame) return;  // the grid is read only by the same frame's warp
  const float travel = FloatInMode(kTravel * t);
  const float stream = FloatInMode(kStream * travel);
  for (int i = 0; i <= kCellRows; ++i) {
    GridPoint* point = gridBuffer + i * kGridColumns;
    for (int j = 0; j <= kCellColumns; ++j, ++point) {
      VECTOR sight(static_cast<float>(i - kCentreRow), static_cast<float>(j - kCentreColumn), kEyeDepth);
      const double a = double(sight.x) * sight.x + double(sight.y) * sight.y;
      const double b = 2 * (double(sight.x) + double(sight.y));
      const double k = (-b - std::sqrt(b * b + 4 * a * kRadiusSquared)) / (2 * a);  // the negative root
      sight *= FloatInMode(k);
      sight.z = FloatInMode(sight.z + travel);
      point->u = Trunc(MulInMode(kAlongScale, std::fabs(double(sight.z) + stream)));
      point->v = Trunc(std::fabs(std::atan2(double(sight.y), double(sight.x)) * kAroundScale * kOneOverPi));
      point->light = Trunc(MulInMode(kDarkening, std::fabs(double(sight.z) - travel)));
    }
  }
}

}  // namespace

void TunnelPart() {
  const double t = ShowClock;
  ClearFrame();
  DrawWobbleBand(kTop, kCellRows, t);
  FillTunnelGrid(t);
  GridWarpAddLit(gridBuffer, currentFrame + kTop * kFrameWidth, texture1->pixels.data(), kCellColumns, kCellRows);
  BlitTransparent(*tiv, 0, 0, currentFrame);
}
