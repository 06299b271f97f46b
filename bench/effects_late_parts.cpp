// Cost of one frame of each part routine of timeline rows 7 to 15 with the generated
// data (build/bin/data, beside this program).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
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
  scene1 = LoadScene("scene1");
  scene4 = LoadScene("scene4");
  scene5 = LoadScene("scene5");
  scene6 = LoadScene("scene6");
  scene7 = LoadScene("scene7");
  scene7b = LoadScene("scene7");
  scene8 = LoadScene("scene8");
  scene8b = LoadScene("scene8");
  scene9 = LoadScene("scene9");
  for (auto [picture, name] :
       {std::pair{&bridge, "bridge"}, {&house, "house"}, {&collapse, "collapse"}, {&tiv, "tiv"},
        {&pilz1, "pilz1"}, {&freak, "freak"}, {&ammount, "ammount"}, {&quelb, "quelb"}, {&scroll3, "scroll3"},
        {&scroll4, "scroll4"}, {&scroll5, "scroll5"}, {&texture1, "texture1"}, {&part2, "part2"},
        {&envmap, "envmap"}, {&envmap2, "envmap2"}, {&envmap3, "envmap3"}}) {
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

}  // namespace
