// Cost of one frame of each of the first six part routines with the generated data
// (build/bin/data, beside this program), and of the grid warp per covered pixel.
#include <benchmark/benchmark.h>

#include <cfenv>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "effects/grid_warp.h"
#include "effects/parts.h"
#include "platform/asset_path.h"
#include "render/render.h"
#include "show/assets.h"
#include "show/frame.h"
#include "show/show_clock.h"
#include "show/timer.h"

// The show's asset globals (show/assets.h) are filled below with only what these parts read.

namespace {

std::vector<uint32_t> frame(kFramePixels);

std::unique_ptr<Bitmap> Picture(const std::string& name) {
  return std::make_unique<Bitmap>("data\\gfx\\" + name + ".pcx");
}

std::unique_ptr<Scene> LoadScene(const std::string& name) {
  auto scene = std::make_unique<Scene>("data\\3ds\\" + name + ".3ds");
  PrepareScene(*scene);
  return scene;
}

void LoadOnce() {
  if (renderer) return;
  if (!std::filesystem::exists("data")) {
    SetDataRoot(std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data");
  }
  scene2 = LoadScene("scene2");
  scene2b = LoadScene("scene2");
  scene3 = LoadScene("scene3");
  for (auto [picture, name] :
       {std::pair{&scroll1, "scroll1"}, {&scroll2, "scroll2"}, {&scroll5, "scroll5"}, {&texture1, "texture1"},
        {&numbers, "numbers"}, {&numbers2, "numbers2"}, {&part1, "part1"}, {&zigzag, "zigzag"},
        {&envmap, "envmap"}, {&envmap2, "envmap2"}, {&credubo1, "credubo1"}, {&credubo2, "credubo2"},
        {&credjol1, "credjol1"}, {&credjol2, "credjol2"}, {&credvk1, "credvk1"}, {&credvk2, "credvk2"}}) {
    *picture = Picture(name);
  }
  AllocateGridBuffer();
  renderer = std::make_unique<Renderer>();  // and the show's rounding mode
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
