// The drawing pipeline end to end on small scenes built in memory.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/render.h"
#include "render/scratch.h"
#include "test_scene.h"

namespace {

// Every test judges its frame against this value through Untouched, so a frame must be refilled
// with it before it is reused.
constexpr uint32_t kBlank = 0x00000000;

class PipelineTest : public ::testing::Test {
 protected:
  // The frame is never cleared here, so successive calls draw over one another; only a pointer to
  // the map is kept, so the map must outlive the call.
  void Draw(void (*entry)(Renderer&, uint32_t*), Scene& scene, const std::vector<uint32_t>& map) {
    renderer.scene = &scene;
    renderer.texture = map.data();
    entry(renderer, frame.data());
  }
  // Row-major with 320 columns: (160, 110) is element 110 * 320 + 160 = 35360.
  uint32_t At(int column, int row) const { return frame[row * 320 + column]; }
  bool Untouched() const {
    for (uint32_t pixel : frame)
      if (pixel != kBlank) return false;
    return true;
  }

  Renderer renderer;  // sets the show's rounding mode for the thread
  std::vector<uint32_t> frame = std::vector<uint32_t>(320 * 240, kBlank);
  // Each texel of this map holds row * 256 + column, so a drawn pixel names the texel it was read
  // from.
  std::vector<uint32_t> map = IndexMap();
};

TEST_F(PipelineTest, VerticesAreProjectedAndGetEnvironmentCoordinates) {
  Scene scene = CameraScene();
  AddObject(scene, {{VECTOR(10, 5, 100), VECTOR(-10, 0, 100), VECTOR(10, 0, 100)}});
  scene.vertices[1].normal = {1, 0, 0};
  Draw(DrawEnvMapped, scene, map);
  // The clip vertices stay in the scene's scratch after the draw, so their projected and mapped
  // values can be read back here.
  const CVERTEX* cv = scene.renderScratch->clipVertices.data();
  // From (10, 5) at depth 100 landing on (199.5, 99.5): one unit is 4 pixels there, the centre is
  // (159.5, 119.5) and screen y grows downward.
  EXPECT_EQ(cv[0].screenX, 199.5f);
  EXPECT_EQ(cv[0].screenY, 99.5f);
  EXPECT_EQ(cv[0].u, 127.5f);
  EXPECT_EQ(cv[0].v, 127.5f);
  // A normal of (1, 0, 0) moves u from the middle 127.5 to 127.5 + 127.5 = 255, while v stays at
  // the middle.
  EXPECT_EQ(cv[1].u, 255.0f);
  EXPECT_EQ(cv[1].v, 127.5f);
}

TEST_F(PipelineTest, WindingDecidesPerVariant) {
  // Counter-clockwise on the screen (triple product 20000): kept by every variant.
  const std::array<VECTOR, 3> front = {VECTOR(0, 10, 100), VECTOR(-10, 0, 100), VECTOR(10, 0, 100)};
  // Swapping two corners reverses the winding, so only the culling rule tells the variants apart.
  const std::array<VECTOR, 3> back = {front[0], front[2], front[1]};
  struct Case {
    const char* name;
    void (*entry)(Renderer&, uint32_t*);
    std::array<VECTOR, 3> triangle;
    bool drawn;
  };
  const Case cases[] = {
      {"filled front", DrawEnvMapped, front, true},
      {"filled back", DrawEnvMapped, back, false},
      {"additive front", DrawEnvMappedAdditive, front, true},
      {"additive back", DrawEnvMappedAdditive, back, false},
      {"wireframe front", DrawWireframe, front, true},
      {"wireframe back", DrawWireframe, back, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, so a drawing left by an earlier case cannot count for this one.
    std::fill(frame.begin(), frame.end(), kBlank);
    Scene scene = CameraScene();
    AddObject(scene, {c.triangle});
    Draw(c.entry, scene, map);
    EXPECT_EQ(!Untouched(), c.drawn);
  }
  // The additive back face was recorded and sorted, and only the fill left it out.
  Scene scene = CameraScene();
  AddObject(scene, {back});
  Draw(DrawEnvMappedAdditive, scene, map);
  // The rejected face still reaches the draw list with all three corners.
  EXPECT_EQ(scene.renderScratch->drawList[0]->count, 3u);
}

TEST_F(PipelineTest, NearestPolygonEndsOnTopWhateverTheFaceOrder) {
  // Three triangles covering the same screen area at depths 300, 100 and 200; each
  // carries its own normal, so its texel row names it.
  auto at = [](float z) {
    return std::array<VECTOR, 3>{VECTOR(0, 0.2f * z, z), VECTOR(-0.2f * z, -0.1f * z, z),
                                 VECTOR(0.2f * z, -0.1f * z, z)};
  };
  Scene scene = CameraScene();
  const float depths[] = {300, 100, 200};
  const float nx[] = {-0.5f, 0.5f, 0};
  for (int i = 0; i < 3; ++i) AddObject(scene, {at(depths[i])}, kNoColour, {nx[i], 0, -std::sqrt(0.75f)});
  Draw(DrawEnvMapped, scene, map);
  // Texel row 191 belongs only to the normal with x 0.5, the triangle at depth 100, even though it
  // was added second of three.
  EXPECT_EQ(At(160, 110), 191u * 256 + 127);  // u = 127.5 + 127.5 * 0.5 = 191.25

  const RenderScratch& scratch = *scene.renderScratch;
  // Keys are mean depth times 100000: depth 100 gives 10,000,000, and the list is in ascending key
  // order.
  EXPECT_EQ(scratch.drawList[0]->depthKey, 10000000);
  EXPECT_EQ(scratch.drawList[1]->depthKey, 20000000);
  EXPECT_EQ(scratch.drawList[2]->depthKey, 30000000);

  std::fill(frame.begin(), frame.end(), kBlank);
  std::vector<uint32_t> grey(256 * 256, 0x00101010);
  Draw(DrawEnvMappedAdditive, scene, grey);
  // All three triangles cover this pixel, and each adds 0x10 per channel: 3 * 0x10 = 0x30.
  EXPECT_EQ(At(160, 110), 0x00303030u);
}

TEST_F(PipelineTest, TracksWithOneKeyStandStillAndOthersStepOncePerCall) {
  Scene scene = CameraScene();
  const uint32_t still = AddObject(scene, {{VECTOR(0, 10, 100), VECTOR(-10, 0, 100), VECTOR(10, 0, 100)}});
  const uint32_t moving = AddObject(scene, {{VECTOR(0, 10, 100), VECTOR(-10, 0, 100), VECTOR(10, 0, 100)}});
  OBJECT& object = scene.objects[moving];
  object.positionTrack.AddKey(10, VECTOR(5, 0, 0));
  object.rotationTrack.AddKey(10, QUAT());
  scene.cameraTargetTrack.AddKey(10, VECTOR(0, 0, 1));
  // Three draws, one per entry point; the moving object's tracks and the camera target track each
  // end at frame 3, one step per draw.
  for (auto entry : {DrawEnvMapped, DrawWireframe, DrawEnvMappedAdditive}) Draw(entry, scene, map);
  EXPECT_EQ(scene.objects[still].positionTrack.frame, 0u);
  EXPECT_EQ(scene.objects[still].rotationTrack.frame, 0u);
  EXPECT_EQ(scene.cameraPositionTrack.frame, 0u);
  EXPECT_EQ(object.positionTrack.frame, 3u);
  EXPECT_EQ(object.rotationTrack.frame, 3u);
  EXPECT_EQ(scene.cameraTargetTrack.frame, 3u);
}

TEST_F(PipelineTest, WireframeUsesTheObjectColourWithoutItsTopByte) {
  Scene scene = CameraScene();
  AddObject(scene, {{VECTOR(0, 10, 100), VECTOR(-10, 0, 100), VECTOR(10, 0, 100)}}, 0xFFFF0000);
  Draw(DrawWireframe, scene, map);
  EXPECT_EQ(At(119, 119), 0x00FF0000u);  // corner b
  EXPECT_EQ(At(159, 79), 0x00FF0000u);   // corner a
  // The mask keeps every byte but red, so neither the corners nor the blended pixels around them
  // may carry the top byte or any green or blue.
  for (uint32_t pixel : frame) ASSERT_EQ(pixel & 0xFF00FFFF, 0u);
}

TEST_F(PipelineTest, ObjectsFlaggedForNewNormalsGetThemBeforeDrawing) {
  Scene scene = CameraScene();
  const uint32_t index = AddMesh(scene, {{0, 10, 100}, {-10, 0, 100}, {10, 0, 100}}, {{0, 1, 2}});
  // Normals are zeroed so that only the recomputation can leave a unit normal; the triangle lies
  // in the plane z = 100, so that normal is along z.
  for (VERTEX& vertex : scene.vertices) vertex.normal = {};
  scene.objects[index].flags |= kObjectRecomputeNormals;
  Draw(DrawEnvMapped, scene, map);
  EXPECT_NEAR(std::fabs(scene.vertices[0].normal.z), 1.0f, 1e-6);
  EXPECT_NEAR(std::fabs(scene.renderScratch->clipVertices[0].normal.z), 1.0f, 1e-6);
}

TEST_F(PipelineTest, NothingVisibleLeavesTheFrameAlone) {
  Scene scene = CameraScene();
  AddObject(scene, {{VECTOR(0, 10, -100), VECTOR(-10, 0, -100), VECTOR(10, 0, -100)},   // behind the eye
                    {VECTOR(500, 10, 100), VECTOR(490, 0, 100), VECTOR(510, 0, 100)},   // off to the right
                    {VECTOR(0, 1, -5), VECTOR(-1, 0, -5), VECTOR(1, 0, -5)}});          // inside the near slab only
  for (auto entry : {DrawEnvMapped, DrawWireframe, DrawEnvMappedAdditive}) Draw(entry, scene, map);
  EXPECT_TRUE(Untouched());
  Scene empty = CameraScene();
  // A scene with no objects must leave the frame alone as well.
  for (auto entry : {DrawEnvMapped, DrawWireframe, DrawEnvMappedAdditive}) Draw(entry, empty, map);
  EXPECT_TRUE(Untouched());
}

}  // namespace
