// render_preview - draws a scene file through the three drawing calls into PNG
// pictures, to check the renderer by eye on real data.
//
//   render_preview DATA_DIR "data\3ds\scene5.3ds" "data\gfx\envmap.pcx" OUT_PREFIX [FRAME]
//
// writes OUT_PREFIX-envmapped.png, -wireframe.png and -additive.png, each showing the
// scene after its tracks have stepped FRAME times (0 by default).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/asset_path.h"
#include "base/fatal.h"
#include "bitmap/bitmap.h"
#include "platform/png_writer.h"
#include "render/render.h"
#include "render/scan.h"
#include "render/screen_polygon.h"
#include "scenefile/scene.h"

namespace {

constexpr int kUsageStatus = 255;  // like every other failure of the show's programs

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s DATA_DIR SCENE ENVMAP OUT_PREFIX [FRAME]\n", argv[0]);
    return kUsageStatus;
  }
  SetDataRoot(argv[1]);
  const int frames = argc > 5 ? std::atoi(argv[5]) : 0;
  Renderer renderer;
  const Bitmap map(argv[3]);
  if (map.width != kMapSize || map.height != kMapSize) Fatal(std::string(argv[3]) + ": an environment map must be 256x256");
  struct Variant {
    const char* name;
    void (*draw)(Renderer&, uint32_t*);
  };
  const Variant variants[] = {
      {"envmapped", DrawEnvMapped}, {"wireframe", DrawWireframe}, {"additive", DrawEnvMappedAdditive}};
  std::vector<uint32_t> frame(kFrameWidth * kFrameHeight);
  for (const Variant& variant : variants) {
    // A fresh load for each picture, so that all three show the same frame.
    Scene scene(argv[2]);
    PrepareScene(scene);
    renderer.scene = &scene;
    renderer.texture = map.pixels.data();
    for (int i = 0; i < frames; ++i) DrawWireframe(renderer, frame.data());
    std::fill(frame.begin(), frame.end(), 0);
    variant.draw(renderer, frame.data());
    const std::string path = std::string(argv[4]) + "-" + variant.name + ".png";
    if (!WritePng(path, frame.data(), kFrameWidth, kFrameHeight)) Fatal(path + ": cannot write");
  }
  return 0;
}
