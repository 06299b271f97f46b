// Cost of converting one 320x240 frame at each display depth, paid once per present.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/display_convert.h"

namespace {

void BM_ConvertFrame(benchmark::State& state) {
  // Each registered argument is a DisplayDepth cast to int, and it is cast back here, so one
  // function covers all five depths.
  const auto depth = static_cast<DisplayDepth>(state.range(0));
  std::vector<uint32_t> surface(kSurfacePixels);
  std::mt19937 random(1);
  // Seeded random colours with the top byte cleared, in the 0x00RRGGBB form, so every run converts
  // the same frame.
  for (uint32_t& p : surface) p = random() & 0x00FFFFFFu;
  std::vector<uint32_t> shown(kSurfacePixels);
  for (auto _ : state) {
    ConvertFrame(surface.data(), shown.data(), depth);
    benchmark::DoNotOptimize(shown.data());
    benchmark::ClobberMemory();
  }
  // Pixel count times iterations over elapsed time, inverted, so the reported figure is the time
  // spent per pixel.
  state.counters["ns/pixel"] = benchmark::Counter(
      double(kSurfacePixels), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_ConvertFrame)
    ->ArgName("depth")
    ->Arg(static_cast<int>(DisplayDepth::kTrueColor))
    ->Arg(static_cast<int>(DisplayDepth::kRgb565))
    ->Arg(static_cast<int>(DisplayDepth::kRgb555))
    ->Arg(static_cast<int>(DisplayDepth::kEmulated256))
    ->Arg(static_cast<int>(DisplayDepth::kGrey8));

}  // namespace
