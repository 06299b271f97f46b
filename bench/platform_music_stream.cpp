// What keeping a position per render step costs: one frame's worth of music (1/60 s)
// rendered the way the players do, in steps with the position read after each, and
// in one call to the music library as the floor. Uses the tests' small module.
#include <benchmark/benchmark.h>
#include <libopenmpt/libopenmpt.h>

#include <vector>

#include "platform/module/music_module.h"
#include "platform/module/music_stream.h"
#include "tests/platform/music_test_module.h"

namespace {

constexpr uint64_t kFrameSamples = music_test::kRate / 60;

void MusicStreamFrame(benchmark::State& state) {
  std::unique_ptr<ModuleRenderer> renderer;
  if (ModuleRenderer::Create(music_test::BuildXm(), renderer) != kMusicLoaded) {
    state.SkipWithError("module did not load");
    return;
  }
  MusicStream stream(*renderer);
  std::vector<int16_t> pcm(kFrameSamples * 2);
  uint32_t position = 0;
  for (auto _ : state) {
    stream.Render(pcm.data(), kFrameSamples);
    position ^= stream.PositionAt(stream.rendered());
  }
  benchmark::DoNotOptimize(position);
}
BENCHMARK(MusicStreamFrame);

void LibraryFrameInOneCall(benchmark::State& state) {
  const std::vector<uint8_t> bytes = music_test::BuildXm();
  openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
                                                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  openmpt_module_set_repeat_count(module, -1);
  openmpt_module_ctl_set_integer(module, "dither", 0);
  std::vector<int16_t> pcm(kFrameSamples * 2);
  for (auto _ : state) {
    openmpt_module_read_interleaved_stereo(module, music_test::kRate, kFrameSamples, pcm.data());
    benchmark::DoNotOptimize(pcm.data());
  }
  openmpt_module_destroy(module);
}
BENCHMARK(LibraryFrameInOneCall);

}  // namespace
