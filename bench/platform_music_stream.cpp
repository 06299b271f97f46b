// What keeping a position per render step costs: one frame's worth of music (1/60 s)
// rendered the way the players do, in steps with the position read after each, and
// in one call to the music library as the floor. Plays the show's own module, generated
// by the build into build/bin/data beside this program.
#include <benchmark/benchmark.h>
#include <libopenmpt/libopenmpt.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/file_bytes.h"
#include "platform/module/music_module.h"
#include "platform/module/music_stream.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr uint64_t kFrameSamples = kRate / 60;

std::vector<uint8_t> ShowModule() {
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "data" / "module.xm";
  std::vector<uint8_t> bytes;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (file) ReadFileBytes(file.get(), bytes);
  return bytes;
}

void MusicStreamFrame(benchmark::State& state) {
  std::unique_ptr<ModuleRenderer> renderer;
  if (ModuleRenderer::Create(ShowModule(), renderer) != kMusicLoaded) {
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
  const std::vector<uint8_t> bytes = ShowModule();
  openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
                                                              nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  if (!module) {
    state.SkipWithError("module did not load");
    return;
  }
  openmpt_module_set_repeat_count(module, -1);
  openmpt_module_ctl_set_integer(module, "dither", 0);
  std::vector<int16_t> pcm(kFrameSamples * 2);
  for (auto _ : state) {
    openmpt_module_read_interleaved_stereo(module, kRate, kFrameSamples, pcm.data());
    benchmark::DoNotOptimize(pcm.data());
  }
  openmpt_module_destroy(module);
}
BENCHMARK(LibraryFrameInOneCall);

}  // namespace
