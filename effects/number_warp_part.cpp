// One picture of digits warped three times over itself: copied, added where the
// second layer is bright, and cut into by the third.
#include "bitmap/blit.h"
#include "effects/frame_filter.h"
#include "effects/grid_warp.h"
#include "effects/parts.h"
#include "show/assets.h"
#include "show/frame.h"
#include "show/show_clock.h"

namespace {

constexpr int kTop = 20;  // screen rows 20 to 219
constexpr int kCellRows = 25;
constexpr int kCellColumns = 40;
constexpr int kOverlayX = 114;
constexpr int kOverlayY = 60;

}  // namespace

void NumberWarpPart() {
  const double t = ShowClock;
  uint32_t* const band = currentFrame + kTop * kFrameWidth;
  const uint32_t* const digits = numbers->pixels.data();
  ClearFrame();
  FillNumberGrid(NumberLayer::kFirst, kCellRows + 1, t);
  GridWarpCopy(gridBuffer, band, digits, kCellColumns, kCellRows);
  FillNumberGrid(NumberLayer::kSecond, kCellRows + 1, t);
  GridWarpAdd(gridBuffer, band, digits, kCellColumns, kCellRows);
  FillWobbleGrid(kCellRows + 1, t);
  GridWarpSubtract(gridBuffer, band, digits, kCellColumns, kCellRows);
  BlitTransparent(*numbers2, kOverlayX, kOverlayY, currentFrame);
}
