#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "math3d/track.h"
#include "math_checks.h"

namespace {

constexpr uint32_t kWrapped = 4294967295u;  // frame 0 minus one step

// A position track along one line: key value k is stored as (k, 2k, -k), so every
// component is checked and stays exact (doubling and negating never round).
POSTRACK LineTrack(std::initializer_list<uint32_t> frames, std::initializer_list<float> values) {
  POSTRACK track;
  auto value = values.begin();
  for (uint32_t frame : frames) {
    const float k = *value++;
    track.AddKey(frame, VECTOR(k, 2 * k, -k));
  }
  return track;
}

VECTOR OnLine(float k) { return VECTOR(k, 2 * k, -k); }

// The frames a track is evaluated at over `calls` calls, read before each call.
template <typename Track, typename Evaluate>
std::vector<uint32_t> EvaluatedFrames(Track& track, int calls, Evaluate evaluate) {
  std::vector<uint32_t> frames;
  for (int i = 0; i < calls; ++i) {
    frames.push_back(track.frame);
    evaluate(track);
  }
  return frames;
}

std::vector<uint32_t> Frames(uint32_t from, uint32_t to) {  // from, from +- 1, ..., to
  std::vector<uint32_t> frames;
  for (uint32_t f = from;; f += from <= to ? 1 : -1) {
    frames.push_back(f);
    if (f == to) break;
  }
  return frames;
}

std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts) {
  std::vector<uint32_t> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

TEST(Track, NewTrackAndAddKey) {
  ROTTRACK track;
  EXPECT_EQ(track.frame, 0u);
  EXPECT_EQ(track.step, 1);
  EXPECT_EQ(track.loopMode, kLoopClamp);
  EXPECT_EQ(track.keyCount, 0u);
  track.AddKey(0, QUAT());
  track.AddKey(7, QUAT(0, 1, 0, 0));
  EXPECT_EQ(track.keyCount, 2u);
  EXPECT_EQ(track.keyFrames, (std::vector<uint32_t>{0, 7}));
  EXPECT_EQ(track.keys.size(), 2u);
}

// Each loop mode over keys at frames `first` and 10; the frame counter is what the
// renderer sees advance, one step per call.
TEST(Track, LoopModes) {
  struct Case {
    const char* name;
    uint8_t loopMode;
    uint32_t firstKey;
    std::vector<uint32_t> frames;
    int32_t stepAfter;
  };
  const Case cases[] = {
      {"clamp holds one frame before the last key", kLoopClamp, 0, Join({Frames(0, 9), {9, 9, 9}}), 1},
      {"restart", kLoopRestart, 0, Join({Frames(0, 9), Frames(0, 9), {0}}), 1},
      {"restart goes to the first key frame", kLoopRestart, 5, Join({Frames(0, 9), Frames(5, 9), {5}}), 1},
      {"reverse evaluates each end twice", kLoopReverse, 0, Join({Frames(0, 9), Frames(9, 0), Frames(0, 9), {9}}), -1},
      // Backwards, only the wrap below frame 0 turns the track: frames 4 to 0 lie
      // before the first key.
      {"reverse runs down to frame 0", kLoopReverse, 5, Join({Frames(5, 9), Frames(9, 0), Frames(5, 7)}), 1},
      {"run on keeps counting", kLoopRunOn, 0, Frames(0, 14), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    POSTRACK position = LineTrack({c.firstKey, 10}, {1, 2});
    ROTTRACK rotation;
    rotation.AddKey(c.firstKey, QUAT());
    rotation.AddKey(10, QUAT(0, 1, 0, 0));
    position.frame = rotation.frame = c.frames.front();
    position.loopMode = rotation.loopMode = c.loopMode;
    const int calls = static_cast<int>(c.frames.size());
    EXPECT_EQ(EvaluatedFrames(position, calls, EvaluatePositionTrack), c.frames);
    EXPECT_EQ(EvaluatedFrames(rotation, calls, EvaluateRotationTrack), c.frames);
    EXPECT_EQ(position.step, c.stepAfter);
    EXPECT_EQ(rotation.step, c.stepAfter);
  }
}

TEST(Track, ReverseWrapsBelowFrameZeroBeforeTurning) {
  POSTRACK track = LineTrack({0, 10}, {1, 2});
  track.loopMode = kLoopReverse;
  track.step = -1;
  EvaluatePositionTrack(track);
  EXPECT_EQ(track.frame, 0u);  // 0 - 1 wrapped past the last key, then turned to the first
  EXPECT_EQ(track.step, 1);

  // Run on, stepping back from frame 0, keeps the wrapped frame and draws nothing.
  track.loopMode = kLoopRunOn;
  track.step = -1;
  EvaluatePositionTrack(track);
  EXPECT_EQ(track.frame, kWrapped);
  ExpectNear(EvaluatePositionTrack(track), VECTOR(), 0);
}

// A loop mode changed between frames (show parts set bit 1 on camera tracks) takes
// effect at the next advance.
TEST(Track, LoopModeChangedWhileRunning) {
  POSTRACK track = LineTrack({0, 4}, {0, 1});
  EXPECT_EQ(EvaluatedFrames(track, 6, EvaluatePositionTrack), (std::vector<uint32_t>{0, 1, 2, 3, 3, 3}));
  track.loopMode |= kLoopReverse;
  EXPECT_EQ(EvaluatedFrames(track, 6, EvaluatePositionTrack), (std::vector<uint32_t>{3, 3, 2, 1, 0, 0}));
}

// Frames before the first key, at or after the last, or with no pair at all give the
// empty value: (0, 0, 0) and the identity.
TEST(Track, FramesOutsideTheKeysGiveTheEmptyValue) {
  struct Case {
    const char* name;
    std::vector<uint32_t> keyFrames;
    uint32_t frame;
  };
  const Case cases[] = {
      {"before the first key", {5, 10}, 4},
      {"at the last key", {5, 10}, 10},
      {"after the last key", {5, 10}, 11},
      {"wrapped frame", {0, 10}, kWrapped},
      {"one key", {3}, 3},
      {"keys on one frame", {3, 3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    POSTRACK position;
    ROTTRACK rotation;
    for (uint32_t f : c.keyFrames) {
      position.AddKey(f, VECTOR(1, 2, 3));
      rotation.AddKey(f, QUAT(0, 0, 1, 0));
    }
    position.frame = rotation.frame = c.frame;
    position.loopMode = rotation.loopMode = kLoopRunOn;
    ExpectNear(EvaluatePositionTrack(position), VECTOR(), 0);
    ExpectEqual(EvaluateRotationTrack(rotation), MATRIX());
  }
}

TEST(Track, TrackWithoutKeysIsNotAdvanced) {
  POSTRACK position;
  ROTTRACK rotation;
  position.frame = rotation.frame = 3;
  ExpectNear(EvaluatePositionTrack(position), VECTOR(), 0);
  ExpectEqual(EvaluateRotationTrack(rotation), MATRIX());
  EXPECT_EQ(position.frame, 3u);
  EXPECT_EQ(rotation.frame, 3u);
}

// A key count larger than the arrays never reads past them.
TEST(Track, KeyCountBeyondTheArraysUsesTheKeysThatExist) {
  POSTRACK expected = LineTrack({0, 4}, {0, 4});
  expected.frame = 3;
  POSTRACK track = expected;
  track.keyCount = 5;
  ExpectNear(EvaluatePositionTrack(track), EvaluatePositionTrack(expected), 0);
  EXPECT_EQ(track.frame, expected.frame);
}

// Hermite values worked out by hand at t = 1/4 and 1/2, where every weight is a short
// binary fraction, so the results are exact in either rounding mode:
//   t = 1/4: weights 0.84375, 0.140625, 0.15625, -0.046875
//   t = 1/2: weights 0.5, 0.125, 0.5, -0.125
TEST(Track, PositionSplineTangents) {
  struct Case {
    const char* name;
    std::initializer_list<uint32_t> frames;
    std::initializer_list<float> values;
    uint32_t frame;
    float expected;
  };
  const Case cases[] = {
      // Two keys: T0 = T1 = K1 - (1 - t)·K0 = 4 - 0.75·2 = 2.5.
      {"two keys", {0, 4}, {2, 4}, 1, 2.546875f},
      {"two keys start exactly on the first key", {0, 10}, {0, 10}, 0, 0},
      // First pair of three: T1 = 0.5·(12 - 0) = 6, T0 = 0.5·(1.5·4 - 0.5·6) = 1.5.
      {"first pair", {0, 4, 8}, {0, 4, 12}, 2, 1.4375f},
      // Last pair of three: T0 = 0.5·(4 - 0) = 2, T1 = 0.5·(1.5·8 - 0.5·2) = 5.5.
      {"last pair", {0, 4, 8}, {0, 4, 12}, 6, 7.5625f},
      // Middle pair of four: T0 = 0.5·(12 - 0) = 6, T1 = 0.5·(24 - 4) = 10.
      {"middle pair", {0, 4, 8, 12}, {0, 4, 12, 24}, 5, 5.625f},
      // Pairs 0 and 2 both cover frame 4 (pair 1 runs backwards and covers nothing):
      // the last wins, as the last pair of four with t = 1/2: T0 = 4, T1 = 0.5·(18 - 2) = 8.
      {"keys out of order", {0, 10, 2, 6}, {0, 4, 12, 24}, 4, 17.5f},
  };
  InBothRoundingModes([&] {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      POSTRACK track = LineTrack(c.frames, c.values);
      track.frame = c.frame;
      ExpectNear(EvaluatePositionTrack(track), OnLine(c.expected), 0);
    }
  });
}

// Where two inner pairs meet, both use the tangent 0.5·(K[i+1] - K[i-1]), so the
// curve passes the key without a kink. At key n - 2 the last pair starts with
// 0.5·(K[n-2] - K[n-3]) instead, and the slope changes there.
TEST(Track, PositionSlopesAtKeys) {
  constexpr uint32_t kSpan = 256;
  const float values[] = {0, 300, 1100, 1200, 2000};
  POSTRACK track = LineTrack({0, kSpan, 2 * kSpan, 3 * kSpan, 4 * kSpan}, {0, 300, 1100, 1200, 2000});
  auto x = [&](uint32_t frame) {
    track.frame = frame;
    return EvaluatePositionTrack(track).x;
  };
  struct Case {
    int key;
    float tangentBefore, tangentAfter;  // per span
  };
  const Case cases[] = {{1, 550, 550}, {2, 450, 450}, {3, 450, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key " << c.key);
    const uint32_t f = c.key * kSpan;
    EXPECT_EQ(x(f), values[c.key]);
    // One-sided second-order differences, per frame.
    const float slopeBefore = (3 * x(f) - 4 * x(f - 1) + x(f - 2)) / 2;
    const float slopeAfter = (-3 * x(f) + 4 * x(f + 1) - x(f + 2)) / 2;
    EXPECT_NEAR(slopeBefore, c.tangentBefore / kSpan, 0.002f);
    EXPECT_NEAR(slopeAfter, c.tangentAfter / kSpan, 0.002f);
  }
}

TEST(Track, RotationInterpolatesBetweenKeys) {
  const float quarter = static_cast<float>(3.141592653589793 / 2);
  ROTTRACK track;
  track.AddKey(0, QUAT());
  track.AddKey(8, FromAxisAngle(quarter, 0, 0, 1));
  track.AddKey(16, FromAxisAngle(2 * quarter, 0, 0, 1));
  InBothRoundingModes([&] {
    for (uint32_t frame : {0u, 2u, 4u, 8u, 13u}) {
      SCOPED_TRACE(testing::Message() << "frame " << frame);
      track.frame = frame;
      const MATRIX expected = ToMatrix(FromAxisAngle(quarter * frame / 8, 0, 0, 1));
      ExpectNear(EvaluateRotationTrack(track), expected, 1e-6f);
    }
  });
}

// Consecutive keys a full turn apart are opposite quaternions; every frame between
// them is still a rotation.
TEST(Track, RotationBetweenOppositeKeysStaysARotation) {
  ROTTRACK track;
  const QUAT p = FromAxisAngle(0.5f, 1, 1, 0);
  track.AddKey(0, p);
  track.AddKey(4, QUAT(-p.w, -p.x, -p.y, -p.z));
  for (int f = 0; f < 4; ++f) ExpectRotation(EvaluateRotationTrack(track), 1e-5f);
}
