// track.h - keyframe tracks and their evaluation, one step per drawn frame.
//
// A track holds key frames (increasing) and key values and its own frame counter.
// Each Evaluate call returns the value at `frame`, then adds `step` to it and applies
// the loop mode, so calling twice in one drawn frame advances the animation twice.
// A track with no keys returns (0, 0, 0) or the identity and does not advance.
//
//   VECTOR eye = EvaluatePositionTrack(scene.cameraPositionTrack);
//   MATRIX turn = EvaluateRotationTrack(object.rotationTrack);
#pragma once

#include <cstdint>
#include <vector>

#include "math3d/matrix.h"
#include "math3d/quat.h"
#include "math3d/vector.h"

// What happens when `frame` runs to the last key frame. Show parts set bit 1
// (kLoopReverse) on camera tracks to make them swing back and forth.
constexpr uint8_t kLoopClamp = 0;    // hold one frame before the last key
constexpr uint8_t kLoopRestart = 1;  // jump back to the first key frame
constexpr uint8_t kLoopReverse = 2;  // turn round; backwards it runs down to frame 0
constexpr uint8_t kLoopRunOn = 3;    // keep counting past the keys

template <typename Key>
struct KeyTrack {
  uint32_t frame = 0;
  int32_t step = 1;  // +1 or -1
  uint8_t loopMode = kLoopClamp;
  uint32_t keyCount = 0;
  std::vector<uint32_t> keyFrames;  // keyCount long
  std::vector<Key> keys;            // keyCount long

  void AddKey(uint32_t keyFrame, const Key& value) {
    keyFrames.push_back(keyFrame);
    keys.push_back(value);
    keyCount = static_cast<uint32_t>(keys.size());
  }
};

using POSTRACK = KeyTrack<VECTOR>;
using ROTTRACK = KeyTrack<QUAT>;  // absolute orientations

// Cubic Hermite spline through the keys.
VECTOR EvaluatePositionTrack(POSTRACK& track);

// Spherical interpolation between neighbouring keys, as a rotation matrix.
MATRIX EvaluateRotationTrack(ROTTRACK& track);
