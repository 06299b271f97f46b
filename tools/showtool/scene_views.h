// scene_views.h - a scene file drawn by the renderer at a few moments of its flight.
//
// Loads the scene afresh, makes the camera swing back and forth as the show does, and
// steps every track by drawing (one step per drawn frame) until each moment comes:
// moment k of n is k/n of the way through the keyframer's frames. Each view is a
// 320x240 frame drawn on black.
//
//   Renderer renderer;
//   std::vector<Bitmap> views = DrawSceneMoments(renderer, "data\\3ds\\scene3.3ds",
//                                                envmap, DrawWireframe, 3);
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "bitmap/bitmap.h"
#include "render/render.h"

constexpr int kViewWidth = 320;  // the renderer's frame
constexpr int kViewHeight = 240;

// Wireframes are drawn in this colour whatever the file says.
constexpr uint32_t kWireColour = 0xFFFFFF;

using DrawCall = void (*)(Renderer& renderer, uint32_t* frame);

// `environment` must be 256x256. A scene the loader cannot read ends the program
// with its message.
std::vector<Bitmap> DrawSceneMoments(Renderer& renderer, std::string_view sceneName, const Bitmap& environment,
                                     DrawCall draw, int moments);
