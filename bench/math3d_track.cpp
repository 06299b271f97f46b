// Time per EvaluatePositionTrack and EvaluateRotationTrack call: the renderer makes two
// per object and two for the camera every frame. Tracks of 2, 30 and 300 keys, ten
// frames apart, in the loop modes scenes use: restart (objects that cycle), reverse
// (the camera's back-and-forth flight) and run on (counting past the keys, where no
// pair covers the frame). Finding the pair is a walk over the keys, so the cost grows
// with the key count; each call also steps the track, so a run covers every segment.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "math3d/track.h"

namespace {

constexpr uint32_t kFramesPerKey = 10;

template <typename Track, typename MakeKey>
Track MakeTrack(int keys, uint8_t loopMode, MakeKey makeKey) {
  Track track;
  track.loopMode = loopMode;
  for (int k = 0; k < keys; ++k) track.AddKey(uint32_t(k) * kFramesPerKey, makeKey(k));
  return track;
}

POSTRACK PositionTrack(int keys, uint8_t loopMode) {
  return MakeTrack<POSTRACK>(keys, loopMode, [](int k) {
    return VECTOR{100 * std::sin(0.3f * k), 20.0f * k, 100 * std::cos(0.3f * k)};
  });
}

ROTTRACK RotationTrack(int keys, uint8_t loopMode) {
  // Absolute orientations, each a small turn on from the one before.
  QUAT orientation;
  return MakeTrack<ROTTRACK>(keys, loopMode, [&](int) {
    orientation = orientation * FromAxisAngle(0.2f, 0.3f, 1.0f, 0.1f);
    return orientation;
  });
}

void BM_EvaluatePositionTrack(benchmark::State& state) {
  POSTRACK track = PositionTrack(int(state.range(0)), uint8_t(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(EvaluatePositionTrack(track));
}

void BM_EvaluateRotationTrack(benchmark::State& state) {
  ROTTRACK track = RotationTrack(int(state.range(0)), uint8_t(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(EvaluateRotationTrack(track));
}

void KeysAndLoopModes(benchmark::internal::Benchmark* bench) {
  bench->ArgNames({"keys", "loop"});
  for (int keys : {2, 30, 300}) {
    for (int loop : {kLoopRestart, kLoopReverse, kLoopRunOn}) bench->Args({keys, loop});
  }
}

BENCHMARK(BM_EvaluatePositionTrack)->Apply(KeysAndLoopModes);
BENCHMARK(BM_EvaluateRotationTrack)->Apply(KeysAndLoopModes);

}  // namespace
