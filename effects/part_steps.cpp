/*
 * Shared steps the part routines call each frame. DrawScene repoints the global renderer at the
 * given scene and environment map before the entry draws, so whatever scene a part drew before
 * never leaks into the next. DrawWobbleBand fills the shared grid buffer and then warps through
 * it.
 */
#include "effects/part_steps.h"

#include "bitmap/blit.h"
#include "effects/grid_warp.h"
#include "effects/parts.h"
#include "math3d/track.h"
#include "show/assets.h"
#include "show/frame.h"

void SetCameraPingPong(Scene& scene) {
  // Or-ing in the reverse bit keeps other loop bits, so calling it every frame changes nothing
  // after the first.
  scene.cameraPositionTrack.loopMode |= kLoopReverse;
  scene.cameraTargetTrack.loopMode |= kLoopReverse;
}

void DrawScene(Scene& scene, const Bitmap& environment, DrawEntry entry) {
  renderer->scene = &scene;
  renderer->texture = environment.pixels.data();
  entry(*renderer, currentFrame);
}

void DrawWobbleBand(int top, int cellRows, double t) {
  constexpr uint32_t kCellColumns = kFrameWidth / kGridCellSize;
  // A band of cellRows cells needs one more row of points for its bottom edge: 15 cells read grid
  // rows 0 to 15.
  FillWobbleGrid(cellRows + 1, t);
  GridWarpCopy(gridBuffer, currentFrame + top * kFrameWidth, texture1->pixels.data(), kCellColumns,
               uint32_t(cellRows));
}

void ScrollColumns(ModeDouble e) {
  // Column speeds in pixels per unit of e; the slowest barely moves.
  BlitSubtract(*scroll5, 0, Trunc(-part_clock::kFastColumnSpeed * e), currentFrame);
  BlitSubtract(*scroll5, 100, Trunc(-0.125 * e), currentFrame);
  BlitSubtract(*scroll5, 200, Trunc(-0.075 * e), currentFrame);
}
