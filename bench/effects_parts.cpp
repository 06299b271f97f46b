// Cost of one frame of each of the fifteen part routines with the generated data
// (build/bin/data, beside this program), and of the grid warp per covered pixel.
#include <benchmark/benchmark.h>

#include <cfenv>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/asset_path.h"
#include "effects/grid_warp.h"
#include "effects/parts.h"
#include "render/render.h"
#include "show/assets.h"
#include "show/frame.h"
#include "show/show_clock.h"
#include "show/timer.h"

namespace {

std::vector<uint32_t> frame(kFramePixels);

// The show's own loading: every scene and picture, the grid buffer and the renderer
// (which switches to the show's rounding mode).
void LoadOnce() {
  if (renderer) return;
  if (!std::filesystem::exists("data")) {
    SetDataRoot(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data");
  }
  LoadAssets();
  currentFrame = otherFrame = frame.data();
}

// `seconds` into the part: its timer is taken at 0, every measured frame is drawn at
// that clock (the scenes still step their tracks once per frame).
void BM_Part(benchmark::State& state, void (*part)(), double seconds) {
  LoadOnce();
  ResetPartTimers();
  ResetTimerPool();
  ShowClock = 0;
  part();
  ShowClock = seconds;
  for (auto _ : state) {
    part();
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns/frame"] =
      benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_Part, IntroScrollPart, IntroScrollPart, 10.0);
BENCHMARK_CAPTURE(BM_Part, WarpScenePart, WarpScenePart, 4.0);
BENCHMARK_CAPTURE(BM_Part, NumberWarpPart, NumberWarpPart, 3.0);
BENCHMARK_CAPTURE(BM_Part, SpriteLatticePart, SpriteLatticePart, 2.0);
BENCHMARK_CAPTURE(BM_Part, BlobScenePart, BlobScenePart, 3.0);
BENCHMARK_CAPTURE(BM_Part, CreditsPart, CreditsPart, 8.75);
// Twist at e = 320 (below the loop length, so the measured frames do not restart it);
// finale at e = 100, with the scene and both pictures.
BENCHMARK_CAPTURE(BM_Part, TwistScenePart, TwistScenePart, 2.0);
BENCHMARK_CAPTURE(BM_Part, CollapseScenePart, CollapseScenePart, 3.0);
BENCHMARK_CAPTURE(BM_Part, ScrollScenePart, ScrollScenePart, 4.0);
BENCHMARK_CAPTURE(BM_Part, TunnelPart, TunnelPart, 2.0);
BENCHMARK_CAPTURE(BM_Part, GroundScenePart, GroundScenePart, 5.0);
BENCHMARK_CAPTURE(BM_Part, SpriteSpiralPart, SpriteSpiralPart, 1.0);
BENCHMARK_CAPTURE(BM_Part, FeedbackScenePart, FeedbackScenePart, 3.0);
BENCHMARK_CAPTURE(BM_Part, BumpScenePart, BumpScenePart, 2.0);
BENCHMARK_CAPTURE(BM_Part, FinalePart, FinalePart, 5.0);

// One 320x200 warp (40 x 25 cells) of the wobble grid.
template <auto Warp>
void BM_GridWarp(benchmark::State& state) {
  LoadOnce();
  FillWobbleGrid(26, 2.0);
  for (int k = 0; k < kGridRows * kGridColumns; ++k) gridBuffer[k].light = k % 17 - 8;
  for (auto _ : state) {
    Warp(gridBuffer, frame.data() + 20 * kFrameWidth, texture1->pixels.data(), 40, 25);
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns/pixel"] = benchmark::Counter(
      320.0 * 200.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_GridWarp<GridWarpCopy>)->Name("GridWarpCopy");
BENCHMARK(BM_GridWarp<GridWarpAdd>)->Name("GridWarpAdd");
BENCHMARK(BM_GridWarp<GridWarpSubtract>)->Name("GridWarpSubtract");
BENCHMARK(BM_GridWarp<GridWarpAddLit>)->Name("GridWarpAddLit");

}  // namespace
