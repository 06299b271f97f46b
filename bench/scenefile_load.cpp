// Loading a scene of 100,000 faces, against reading the same bytes from disk; and
// recomputing normals, which the renderer does every frame for deformed objects.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "scenefile/scene.h"
#include "scenefile/tds_writer.h"

namespace {

constexpr int kGridQuads = 158;  // 158 x 158 quads, two triangles each: 49,928 faces
constexpr int kObjects = 2;      // ... per object, 99,856 in all

// A wavy sheet, so normals differ from vertex to vertex.
TdsObject Sheet(int index) {
  // 159 by 159 vertices, 25,281 per sheet, few enough for the uint16_t indices the faces use.
  TdsObject sheet;
  sheet.name = "sheet" + std::to_string(index);
  for (int z = 0; z <= kGridQuads; ++z) {
    for (int x = 0; x <= kGridQuads; ++x) {
      // Each sheet is offset by index*kGridQuads in z, so sheet 1 spans z 158 to 316 beside sheet
      // 0, while y waves within 5 either way.
      sheet.vertices.push_back({static_cast<float>(x), std::sin(x * 0.1f) * std::cos(z * 0.13f) * 5,
                                static_cast<float>(z + index * kGridQuads)});
    }
  }
  const int row = kGridQuads + 1;
  for (int z = 0; z < kGridQuads; ++z) {
    for (int x = 0; x < kGridQuads; ++x) {
      // v is the quad's top-left vertex; the largest index reached is v+row+1 at z=x=157,
      // 25,120+160 = 25,280, the last of the sheet's vertices.
      const auto v = static_cast<uint16_t>(z * row + x);
      sheet.faces.push_back({v, static_cast<uint16_t>(v + row), static_cast<uint16_t>(v + row + 1), 0});
      sheet.faces.push_back({v, static_cast<uint16_t>(v + row + 1), static_cast<uint16_t>(v + 1), 0});
    }
  }
  // Pivot at the sheet's middle: x 79, and z 79 for sheet 0 or 237 for sheet 1.
  sheet.pivot = {kGridQuads / 2.0f, 0, kGridQuads * (index + 0.5f)};
  return sheet;
}

// The static is built on the first call only, so the file is written once and shared by every
// benchmark in the run.
const std::filesystem::path& BigSceneFile() {
  static const std::filesystem::path path = [] {
    TdsScene scene;
    for (int i = 0; i < kObjects; ++i) scene.objects.push_back(Sheet(i));
    const auto file = std::filesystem::temp_directory_path() / "scenefile_bench_100k.3ds";
    WriteTdsScene(file, scene);
    return file;
  }();
  return path;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  // Sized from the file's length; the resize trims to what fread returned if fewer bytes arrive.
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  std::FILE* file = std::fopen(path.string().c_str(), "rb");
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  bytes.resize(got);
  return bytes;
}

void BM_ReadFileBytes(benchmark::State& state) {
  const auto& path = BigSceneFile();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadBytes(path).data());
  }
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

void BM_LoadSceneFromFile(benchmark::State& state) {
  const std::string path = BigSceneFile().string();
  for (auto _ : state) {
    // ResetSceneReader sits inside the timed loop, so its cost is counted with every load.
    ResetSceneReader();
    Scene scene(path);
    benchmark::DoNotOptimize(scene.vertices.data());
  }
  state.SetBytesProcessed(state.iterations() * std::filesystem::file_size(path));
  // One more load, outside the timing, only to report the face count.
  state.counters["faces"] = Scene(path).faceCount;
}
BENCHMARK(BM_LoadSceneFromFile)->Unit(benchmark::kMillisecond);

void BM_LoadSceneFromMemory(benchmark::State& state) {
  // The file is read once before timing, so the gap to BM_LoadSceneFromFile is the cost of reading
  // from disk.
  const std::vector<uint8_t> bytes = ReadBytes(BigSceneFile());
  for (auto _ : state) {
    ResetSceneReader();
    Scene scene("bench.3ds", bytes);
    benchmark::DoNotOptimize(scene.vertices.data());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_LoadSceneFromMemory)->Unit(benchmark::kMillisecond);

void BM_ComputeNormals(benchmark::State& state) {
  Scene scene(BigSceneFile().string());
  for (auto _ : state) {
    // Both sheets, 99,856 faces, each iteration; ns_per_face below inverts faces per second into
    // time per face.
    for (const OBJECT& object : scene.objects) ComputeNormals(scene, object);
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_face"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * scene.faceCount,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComputeNormals)->Unit(benchmark::kMillisecond);

}  // namespace
