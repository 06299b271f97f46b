#include "part_probes.h"

#include <algorithm>

#include "part_fixture.h"

Bitmap RowRuler(int width, int height) {
  Bitmap ruler(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) ruler.pixels[y * width + x] = uint32_t(y + 1);
  }
  return ruler;
}

int TopFromAdded(uint32_t pixel, int frameRow) { return frameRow + 1 - int(pixel); }

// Each byte of a ruler pixel is at most 0xFF, so the per-channel subtraction from white
// is the plain one.
int TopFromSubtracted(uint32_t pixel, int frameRow) { return TopFromAdded(0x00FFFFFFu - pixel, frameRow); }

Bitmap Plain(int width, int height, uint32_t colour) {
  Bitmap picture(width, height);
  std::fill(picture.pixels.begin(), picture.pixels.end(), colour);
  return picture;
}

Scene TriangleScene() {
  Scene scene = EmptyScene();
  AddPoints(scene, {{-5, -5, 100}, {5, -5, 100}, {0, 5, 100}});
  scene.faces = {{0, 1, 2, 0}, {0, 2, 1, 0}};
  scene.faceCount = 2;
  scene.objects[0].endFace = 2;
  return scene;
}
