#include "math3d/track.h"

#include <algorithm>
#include <cstddef>

#include "math3d/mode_real.h"

namespace {

// Keys the track really holds, should keyCount ever disagree with its arrays.
template <typename Key>
size_t UsableKeys(const KeyTrack<Key>& track) {
  return std::min({size_t{track.keyCount}, track.keyFrames.size(), track.keys.size()});
}

// The pair of keys i, i + 1 whose frames cover f (F[i] <= f < F[i+1]); when key frames
// are out of order and several pairs cover it the last one counts. Returns false
// when none does. An empty or backwards pair covers nothing, so the span is never 0.
bool FindPair(const std::vector<uint32_t>& keyFrames, size_t n, uint32_t f, size_t& pair, float& t) {
  for (size_t i = n - 1; i-- > 0;) {
    const uint32_t from = keyFrames[i];
    const uint32_t to = keyFrames[i + 1];
    if (f < from || f >= to) continue;
    pair = i;
    t = ModeFloat(static_cast<float>(f - from)) / static_cast<float>(to - from);
    return true;
  }
  return false;
}

template <typename Key>
void Advance(KeyTrack<Key>& track, size_t n) {
  track.frame += static_cast<uint32_t>(track.step);  // wraps: 0 - 1 is 4294967295
  const uint32_t first = track.keyFrames[0];
  const uint32_t last = track.keyFrames[n - 1];
  if (track.frame < last) return;
  switch (track.loopMode & 3) {
    case kLoopClamp:
      track.frame = last - 1;
      break;
    case kLoopRestart:
      track.frame = first;
      break;
    case kLoopReverse:
      // Going back, the turn comes from the wrap below frame 0, not from the first
      // key, so frames before it are drawn with the track's empty value.
      track.frame = track.step > 0 ? last - 1 : first;
      track.step = -track.step;
      break;
    case kLoopRunOn:
      break;
  }
}

// Hermite tangents at keys i and i + 1. The end pairs scale their outer tangent by
// (1 - t), and a two-key track uses K[1] - (1 - t)·K[0] at both ends; the animation
// of every scene is shaped by these, so they stay as they are.
void Tangents(const std::vector<VECTOR>& K, size_t n, size_t i, float t, VECTOR& T0, VECTOR& T1) {
  const ModeFloat rest = 1.0f - ModeFloat(t);
  if (n == 2) {
    T0 = T1 = K[1] - K[0] * rest;
  } else if (i == 0) {
    T1 = (K[2] - K[0]) * 0.5f;
    T0 = ((K[1] - K[0]) * 1.5f - T1 * 0.5f) * rest;
  } else if (i == n - 2) {
    T0 = (K[n - 2] - K[n - 3]) * 0.5f;
    T1 = ((K[n - 1] - K[n - 2]) * 1.5f - T0 * 0.5f) * rest;
  } else {
    T0 = (K[i + 1] - K[i - 1]) * 0.5f;
    T1 = (K[i + 2] - K[i]) * 0.5f;
  }
}

}  // namespace

VECTOR EvaluatePositionTrack(POSTRACK& track) {
  const size_t n = UsableKeys(track);
  if (n == 0) return VECTOR();
  VECTOR P;
  size_t i = 0;
  float t = 0;
  if (FindPair(track.keyFrames, n, track.frame, i, t)) {
    VECTOR T0, T1;
    Tangents(track.keys, n, i, t, T0, T1);
    // The Hermite basis; doubling is exact.
    const ModeFloat s = t;
    const ModeFloat t2 = s * s;
    const ModeFloat t3 = t2 * s;
    const ModeFloat threeT2 = 3.0f * t2;
    const ModeFloat h00 = 2.0f * t3 - threeT2 + 1.0f;
    const ModeFloat h10 = t3 - 2.0f * t2 + s;
    const ModeFloat h01 = -2.0f * t3 + threeT2;
    const ModeFloat h11 = t3 - t2;
    P = track.keys[i] * h00 + T0 * h10 + track.keys[i + 1] * h01 + T1 * h11;
  }
  Advance(track, n);
  return P;
}

MATRIX EvaluateRotationTrack(ROTTRACK& track) {
  const size_t n = UsableKeys(track);
  if (n == 0) return MATRIX();
  MATRIX M;
  size_t i = 0;
  float t = 0;
  if (FindPair(track.keyFrames, n, track.frame, i, t)) M = ToMatrix(Slerp(track.keys[i], track.keys[i + 1], t));
  Advance(track, n);
  return M;
}
