// scene_summary.h - a loaded scene described in a few lines, for the asset inspector.
//
// Segment frames, the camera (position, target, key counts and loop modes of its two
// tracks) and per object its name, vertex and face counts, pivot, and its tracks'
// key counts and loop modes. Points are in the model's axes (y up).
//
//   std::fputs(DescribeScene(Scene(path)).c_str(), stdout);
#pragma once

#include <string>

#include "scenefile/scene.h"

std::string DescribeScene(const Scene& scene);
