// One small scene through each entry point, compared with the picture it made when
// it was checked by eye (exact: the renderer has no tolerance to give). The pictures
// are tests/fixtures/render/*.png; support/picture_compare.h says how to renew them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bitmap/frame_size.h"
#include "render/render.h"
#include "support/picture_compare.h"
#include "test_scene.h"

namespace {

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
  };
  const Case cases[] = {
      {"envmapped", DrawEnvMapped, 0x00000000},
      {"wireframe", DrawWireframe, 0x00000000},
      {"additive", DrawEnvMappedAdditive, 0x00202040},
  };
  const std::filesystem::path references = std::filesystem::path(SHOW_TEST_FIXTURES) / "render";
  for (const Case& c : cases) {
    std::vector<uint32_t> frame(kFramePixels, c.background);
    c.entry(renderer, frame.data());
    EXPECT_TRUE(SamePicture(frame, kFrameWidth, kFrameHeight, references / (std::string(c.name) + ".png")));
  }
}

}  // namespace
