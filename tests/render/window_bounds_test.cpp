// Whatever the scene, nothing is drawn outside the drawing window: random scenes full
// of huge, behind-the-eye, eye-crossing and edge-on triangles go through all three
// entry points into a frame with guard rows above and below it. A write past a row's
// end would land in the next row, where neither the frame's bounds nor a sanitizer
// would notice, so every pixel outside the window is checked against its sentinel.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "render/render.h"
#include "test_scene.h"

namespace {

constexpr uint32_t kSentinel = 0x5A5A5A5A;
constexpr int kGuardRows = 8;

struct Window {
  int firstColumn, lastColumn, firstRow, lastRow;
};
// The fills stay inside the window's pixel centres; an outline's neighbour pixels
// reach one further.
constexpr Window kFillWindow = {2, 317, 4, 235};
constexpr Window kOutlineWindow = {0, 318, 2, 236};

class RandomScenes {
 public:
  explicit RandomScenes(uint32_t seed) : random_(seed) {}

  Scene Next() {
    const bool atOrigin = Chance(0.5);
    const VECTOR eye = atOrigin ? VECTOR() : Point(500);
    VECTOR target = atOrigin ? VECTOR(0, 0, 1) : Point(500);
    if (Chance(0.05)) target = eye + VECTOR(0, 7, 0);  // looking straight up
    Scene scene = CameraScene(eye, target);
    const int objects = 1 + static_cast<int>(random_() % 3);
    for (int o = 0; o < objects; ++o) {
      std::vector<VECTOR> vertices;
      std::vector<std::array<uint32_t, 3>> faces;
      const int triangles = 1 + static_cast<int>(random_() % 12);
      for (int t = 0; t < triangles; ++t) {
        const auto first = static_cast<uint32_t>(vertices.size());
        for (const VECTOR& corner : Triangle()) vertices.push_back(corner);
        faces.push_back({first, first + 1, first + 2});
      }
      MATRIX rotation;
      if (!atOrigin || Chance(0.3)) SetRotation(rotation, Uniform(-4, 4), Uniform(-4, 4), Uniform(-4, 4));
      const uint32_t index = AddMesh(scene, vertices, faces, rotation, atOrigin ? VECTOR() : Point(200));
      // Normals of any length, zero included, make any environment coordinates.
      for (uint32_t k = scene.objects[index].firstVertex; k < scene.objects[index].endVertex; ++k)
        if (Chance(0.2)) scene.vertices[k].normal = Chance(0.5) ? VECTOR() : Point(1e6f);
      scene.objects[index].colour = static_cast<uint32_t>(random_());
    }
    return scene;
  }

 private:
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }
  VECTOR Point(float extent) { return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)}; }

  // Camera-space points of every awkward kind (with the camera at the origin the model
  // is camera space).
  VECTOR Corner() {
    switch (random_() % 9) {
      case 0: return {Uniform(-300, 300), Uniform(-300, 300), Uniform(1, 600)};   // in view
      case 1: return Point(1e7f);                                                // huge
      case 2: return {Uniform(-300, 300), Uniform(-300, 300), Uniform(-600, 0)};  // behind the eye
      case 3: return {};                                                         // at the eye
      case 4: return {Uniform(-50, 50), Uniform(-50, 50), -10};                  // on the near plane
      case 5: return {Uniform(-1, 1), Uniform(-1, 1), Uniform(0, 1e-5f)};        // grazing the eye
      case 6: return {Uniform(-400, 400), Uniform(-300, 300), Uniform(100, 200)};  // across the window edges
      case 7: return Point(3e30f);                                               // overflows when transformed
      default: return Point(1000);
    }
  }

  std::array<VECTOR, 3> Triangle() {
    std::array<VECTOR, 3> t = {Corner(), Corner(), Corner()};
    switch (random_() % 4) {
      case 0: {  // edge-on: all three in one plane through the eye
        const VECTOR p = t[0];
        const VECTOR q = t[1];
        t[2] = p * Uniform(-3, 3) + q * Uniform(-3, 3);
        break;
      }
      case 1:  // through the eye
        t[1] = t[0] * -Uniform(0.1f, 3);
        break;
      default:
        break;
    }
    return t;
  }

  std::mt19937 random_;
};

class WindowBoundsTest : public ::testing::Test {
 protected:
  uint32_t* Frame() { return memory.data() + kGuardRows * 320; }
  void Reset() { std::fill(memory.begin(), memory.end(), kSentinel); }

  // Rows are counted from the frame's first row; guard rows are outside every window.
  void ExpectOnlyInside(const Window& window, const char* what, int scene) {
    const int firstRow = -kGuardRows;
    const int endRow = 240 + kGuardRows;
    for (int row = firstRow; row < endRow; ++row) {
      for (int column = 0; column < 320; ++column) {
        const uint32_t pixel = memory[(row + kGuardRows) * 320 + column];
        if (pixel == kSentinel) continue;
        ++changed;
        const bool inside = row >= window.firstRow && row <= window.lastRow && column >= window.firstColumn &&
                            column <= window.lastColumn;
        ASSERT_TRUE(inside) << what << " wrote column " << column << " row " << row << " in scene " << scene;
      }
    }
  }

  Renderer renderer;  // sets the show's rounding mode for the thread
  std::vector<uint32_t> memory = std::vector<uint32_t>((240 + 2 * kGuardRows) * 320, kSentinel);
  std::vector<uint32_t> map = PatternMap();
  long changed = 0;
};

TEST_F(WindowBoundsTest, RandomScenesNeverDrawOutsideTheWindow) {
  RandomScenes scenes(20261212);
  renderer.texture = map.data();
  for (int n = 0; n < 600; ++n) {
    Scene scene = scenes.Next();
    renderer.scene = &scene;
    Reset();
    DrawEnvMapped(renderer, Frame());
    DrawEnvMappedAdditive(renderer, Frame());
    ExpectOnlyInside(kFillWindow, "a fill", n);
    Reset();
    DrawWireframe(renderer, Frame());
    ExpectOnlyInside(kOutlineWindow, "an outline", n);
    if (HasFatalFailure()) return;
  }
  // The scenes do draw: a test that draws nothing proves nothing.
  EXPECT_GT(changed, 1000000);
}

TEST_F(WindowBoundsTest, FacesFillingTheWholeViewStopAtTheWindowEdge) {
  Scene scene = CameraScene();
  AddObject(scene, {{VECTOR(0, 5000, 100), VECTOR(-5000, -5000, 100), VECTOR(5000, -5000, 100)}}, 0x00FFFFFF);
  renderer.scene = &scene;
  renderer.texture = map.data();
  Reset();
  DrawEnvMapped(renderer, Frame());
  ExpectOnlyInside(kFillWindow, "a fill", 0);
  // Every pixel of the window's interior is covered.
  for (int row = kFillWindow.firstRow; row <= kFillWindow.lastRow; ++row)
    for (int column = kFillWindow.firstColumn; column <= kFillWindow.lastColumn; ++column)
      ASSERT_NE(Frame()[row * 320 + column], kSentinel) << column << "," << row;
  Reset();
  DrawWireframe(renderer, Frame());
  ExpectOnlyInside(kOutlineWindow, "an outline", 0);
}

}  // namespace
