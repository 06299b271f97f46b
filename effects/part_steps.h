// part_steps.h - steps the part routines share.
//
//   SetCameraPingPong(*scene3);                       // every frame, before drawing
//   DrawScene(*scene3, *envmap, DrawEnvMapped);       // into currentFrame, over what is there
//   ScrollColumns(e);                                 // three rising columns of scroll5
//   DrawWobbleBand(20, 15, ShowClock);                // texture1 wobbling in rows 20 to 139
//
// Each drawing call steps the scene's tracks by one key frame, so a scene animates
// per drawn frame while everything a part computes from the clock follows the music.
#pragma once

#include <cstdint>

#include "bitmap/bitmap.h"
#include "math3d/mode_real.h"
#include "render/render.h"
#include "scenefile/scene.h"

// A formula's value as a pixel position: rounded toward zero (-9.7 gives -9), held
// at the int range so a clock gone wild cannot make the conversion undefined.
inline int32_t Trunc(double x) {
  if (!(x > -2147483648.0)) return x < 0 ? INT32_MIN : 0;  // NaN gives 0
  if (x >= 2147483648.0) return INT32_MAX;
  return static_cast<int32_t>(x);
}

using DrawEntry = void (*)(Renderer& renderer, uint32_t* frame);

// Turns the camera's position and target tracks into back-and-forth flights (loop
// mode bit 1), leaving their other bits alone, so the camera never stops at its last key.
void SetCameraPingPong(Scene& scene);

// Stores the scene and the environment map in the global renderer and draws the scene
// into currentFrame with `entry` (DrawEnvMapped, DrawWireframe or DrawEnvMappedAdditive).
void DrawScene(Scene& scene, const Bitmap& environment, DrawEntry entry);

// scroll5 subtracted three times at x = 0, 100 and 200, rising at three speeds with e.
void ScrollColumns(ModeDouble e);

// texture1 copied through the wobbling grid of time t into the frame's full width from
// row `top` down, `cellRows` grid cells high; the grid stays filled for what follows.
void DrawWobbleBand(int top, int cellRows, double t);
