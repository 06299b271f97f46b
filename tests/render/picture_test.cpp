// One small scene through each entry point, compared with the picture it made when
// it was checked by eye (exact: the renderer has no tolerance to give). Set
// SHOW_RENDER_PICTURES to a folder to get the three pictures as PPM files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "render/render.h"
#include "test_scene.h"

namespace {

uint64_t Fnv1a(const std::vector<uint32_t>& pixels) {
  uint64_t hash = 14695981039346656037ull;
  for (uint32_t pixel : pixels)
    for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((pixel >> shift) & 0xFF)) * 1099511628211ull;
  return hash;
}

void SavePpm(const std::vector<uint32_t>& pixels, const std::string& name) {
  const char* folder = std::getenv("SHOW_RENDER_PICTURES");
  if (!folder) return;
  FILE* file = std::fopen((std::string(folder) + "/" + name + ".ppm").c_str(), "wb");
  if (!file) return;
  std::fprintf(file, "P6\n320 240\n255\n");
  for (uint32_t pixel : pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                  static_cast<unsigned char>(pixel)};
    std::fwrite(rgb, 1, 3, file);
  }
  std::fclose(file);
}

// A turned sphere with a smaller one in front of it, overlapping its right side.
Scene TwoSpheres() {
  Scene scene = CameraScene({0, 20, -10}, {0, 0, 200});
  MATRIX turn;
  SetRotation(turn, 0.3f, 0.7f, 0.2f);
  AddSphere(scene, 55, 12, 24, turn, {-20, 0, 220});
  AddSphere(scene, 30, 8, 16, MATRIX(), {30, -35, 150});
  scene.objects[0].colour = 0x0040C0FF;
  scene.objects[1].colour = 0x00FF8020;
  return scene;
}

TEST(PictureTest, TwoSpheresThroughEachEntryPoint) {
  Renderer renderer;
  Scene scene = TwoSpheres();
  const std::vector<uint32_t> map = PatternMap();
  renderer.scene = &scene;
  renderer.texture = map.data();
  struct Case {
    const char* name;
    void (*entry)(Renderer&, uint32_t*);
    uint32_t background;
    uint64_t hash;
  };
  const Case cases[] = {
      {"envmapped", DrawEnvMapped, 0x00000000, 13428293716753804727ull},
      {"wireframe", DrawWireframe, 0x00000000, 8669992522111848751ull},
      {"additive", DrawEnvMappedAdditive, 0x00202040, 10385157017564617224ull},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> frame(320 * 240, c.background);
    c.entry(renderer, frame.data());
    SavePpm(frame, c.name);
    EXPECT_EQ(Fnv1a(frame), c.hash) << c.name;
  }
}

}  // namespace
