// Whole-frame filters, per frame pixel, in the show's rounding mode.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/rounding_mode.h"
#include "effects/frame_filter.h"
#include "show/frame.h"

namespace {

// A fixed seed gives every run the same frame, with the top byte of each pixel cleared.
std::vector<uint32_t> RandomFrame() {
  std::vector<uint32_t> frame(kFramePixels);
  std::mt19937 random(3);
  for (uint32_t& p : frame) p = random() & 0x00FFFFFFu;
  return frame;
}

template <void (*Filter)()>
void BM_Filter(benchmark::State& state) {
  std::vector<uint32_t> frame = RandomFrame();
  // Both frame pointers name one buffer, so the filter reads and writes the same pixels.
  currentFrame = otherFrame = frame.data();
  // Timing runs in round-down, the mode the show's renderer uses.
  UseShowRounding();
  for (auto _ : state) {
    Filter();
    benchmark::DoNotOptimize(frame.data());
    benchmark::ClobberMemory();
  }
  // Dividing by the frame's pixel count makes the reported value time per pixel.
  state.counters["ns/pixel"] =
      benchmark::Counter(double(kFramePixels), benchmark::Counter::kIsIterationInvariantRate |
                                                   benchmark::Counter::kInvert);
}

BENCHMARK(BM_Filter<ClearFrame>)->Name("ClearFrame");
BENCHMARK(BM_Filter<ZoomFeedback>)->Name("ZoomFeedback");

}  // namespace
