// A tube of texture streaming toward the viewer and darkening into its far end, laid
// over a wobbling copy of the same texture and framed by a picture.
#include <cmath>

#include "bitmap/blit.h"
#include "bitmap/unseen_frame.h"
#include "effects/frame_filter.h"
#include "effects/grid_warp.h"
#include "effects/part_steps.h"
#include "effects/parts.h"
#include "math3d/mode_real.h"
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
void FillTunnelGrid(ModeDouble t) {
  if (unseenFrame) return;  // the grid is read only by the same frame's warp
  const ModeFloat travel = Narrow(kTravel * t);
  const ModeFloat stream = Narrow(kStream * travel);
  for (int i = 0; i <= kCellRows; ++i) {
    GridPoint* point = gridBuffer + i * kGridColumns;
    for (int j = 0; j <= kCellColumns; ++j, ++point) {
      const ModeDouble x = ModeDouble(i) - kCentreRow;
      const ModeDouble y = ModeDouble(j) - kCentreColumn;
      const ModeDouble a = x * x + y * y;
      const ModeDouble b = 2.0 * (x + y);
      const ModeDouble k = (-b - Sqrt(b * b + 4.0 * a * kRadiusSquared)) / (2.0 * a);  // the negative root
      VECTOR sight(Narrow(x), Narrow(y), kEyeDepth);
      sight *= Narrow(k);
      const ModeDouble depth = ModeFloat(sight.z) + travel;  // summed in float, used in double
      point->u = Trunc(kAlongScale * Abs(depth + stream));
      point->v = Trunc(Abs(Atan2(sight.y, sight.x) * kAroundScale * kOneOverPi));
      point->light = Trunc(kDarkening * Abs(depth - travel));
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
