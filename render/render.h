// render.h - draws a Scene into a 320x240 frame of 0x00RRGGBB pixels.
//
// There is one Renderer for the whole run; building it switches the thread to
// rounding toward negative infinity for good (the fills' floors depend on it). A show
// part stores the scene and, for the filled variants, a 256x256 environment map, then
// calls one entry point per frame. Each call advances every animated track one step.
//
//   Renderer renderer;
//   PrepareScene(scene);                       // at load time: sizes the scratch pools
//   renderer.scene = &scene;
//   renderer.texture = envMap.pixels.data();
//   DrawEnvMapped(renderer, currentFrame);     // or DrawWireframe, DrawEnvMappedAdditive
#pragma once

#include <cstdint>

#include "render/records.h"

struct Scene;

struct Renderer {
  Renderer();

  Scene* scene = nullptr;
  const uint32_t* texture = nullptr;  // 256 rows of 256 texels
  uint32_t* target = nullptr;         // the frame of the last drawing call
  PLANE planes[kPlaneCount];          // near, left, right, bottom, top
};

// Solid faces, back faces dropped, sorted far to near, texels copied.
void DrawEnvMapped(Renderer& renderer, uint32_t* frame);
// Antialiased outlines of every clipped face in its object's colour, unsorted.
void DrawWireframe(Renderer& renderer, uint32_t* frame);
// Like DrawEnvMapped, with texels added per channel (saturating).
void DrawEnvMappedAdditive(Renderer& renderer, uint32_t* frame);

// Allocates the scene's scratch pools for its current counts. The drawing calls do it
// themselves the first time they meet a scene; calling it while loading keeps
// allocation out of the show.
void PrepareScene(Scene& scene);
