// Which part routines leave pixels of the picture the frame before left: those that
// blend into it and those whose background may not cover the whole frame. The rest
// clear the frame first.
#include <memory>

#include "bitmap/bitmap.h"
#include "effects/parts.h"
#include "show/assets.h"
#include "show/frame.h"

namespace {

// A background blitted at the frame's top-left corner hides the previous picture only
// if it is at least as large as the frame (the pictures are the user's to replace).
bool LeavesPreviousPicture(const std::unique_ptr<Bitmap>& background) {
  return !background || background->width < kFrameWidth || background->height < kFrameHeight;
}

}  // namespace

bool ReadsPreviousPicture(void (*routine)()) {
  if (routine == IntroScrollPart || routine == WarpScenePart || routine == NumberWarpPart ||
      routine == CreditsPart || routine == CollapseScenePart || routine == ScrollScenePart ||
      routine == TunnelPart || routine == GroundScenePart || routine == FinalePart) {
    return false;
  }
  if (routine == BlobScenePart) return LeavesPreviousPicture(zigzag);
  if (routine == TwistScenePart) return LeavesPreviousPicture(bridge);
  if (routine == BumpScenePart) return LeavesPreviousPicture(house);
  return true;
}
