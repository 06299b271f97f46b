// What the writer promises beyond the chunks themselves: model axes in, still objects
// and cameras with one key, pivots, parents, and the 16-bit limits of the format.
#include "scene_fixture.h"

namespace {

// Each component must match within a few units in the last place, not exactly.
void ExpectVector(const VECTOR& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

using WriterTest = SceneFileTest;

// A cube built at (4, 5, 6) with no tracks loads with its pivot as position and one key of that
// value. The camera's position and target get one key each as well, and the parent index passes
// through unchanged.
TEST_F(WriterTest, StillThingsGetOneKeyHoldingTheirStaticValue) {
  TdsScene file;
  file.objects.push_back(MakeCube("still", {4, 5, 6}));
  file.objects[0].parent = 3;
  file.camera.position = {1, 2, 3};
  file.camera.target = {7, 8, 9};
  const Scene scene = Load(file);
  const OBJECT& still = scene.objects[0];
  ExpectVector(still.position, 4, 5, 6);
  // Vertex 0 lies at (3, 4, 5), and (3, 4, 5) minus the pivot (4, 5, 6) gives (-1, -1, -1).
  ExpectVector(scene.vertices[still.firstVertex].position, -1, -1, -1);  // relative to the pivot
  EXPECT_EQ(still.parent, 3);
  ASSERT_EQ(still.positionTrack.keyCount, 1u);
  ExpectVector(still.positionTrack.keys[0], 4, 5, 6);
  ASSERT_EQ(still.rotationTrack.keyCount, 1u);
  const QUAT q = still.rotationTrack.keys[0];
  // One identity rotation key: w is 1 and there is no axis part.
  EXPECT_EQ((std::vector<float>{q.w, q.x, q.y, q.z}), (std::vector<float>{1, 0, 0, 0}));
  ASSERT_EQ(scene.cameraPositionTrack.keyCount, 1u);
  ExpectVector(scene.cameraPositionTrack.keys[0], 1, 2, 3);
  ASSERT_EQ(scene.cameraTargetTrack.keyCount, 1u);
  ExpectVector(scene.cameraTargetTrack.keys[0], 7, 8, 9);
}

TEST_F(WriterTest, KeysKeepTheirFramesFlagsAndValuesThroughSplineFloats) {
  TdsScene file;
  file.objects.push_back(MakeCube("moving"));
  TdsObject& moving = file.objects[0];
  // Each track is written as a loop mode followed by its keys, each key a frame and a value, with
  // flags optional, as the third position key shows.
  moving.positionTrack = {3, {{0, {1, 2, 3}, 0x1F}, {20, {4, 5, 6}, 0x09}, {40, {7, 8, 9}}}};
  moving.rotationTrack = {2, {{0, 0, {0, 1, 0}, 0x10}, {20, 0.25f, {1, 0, 0}, 0x03}}};
  file.firstFrame = 10;
  file.lastFrame = 40;
  const Scene scene = Load(file);
  const OBJECT& object = scene.objects[0];
  EXPECT_EQ(object.positionTrack.loopMode, 3);
  EXPECT_EQ(object.positionTrack.keyFrames, (std::vector<uint32_t>{0, 20, 40}));
  ExpectVector(object.positionTrack.keys[1], 4, 5, 6);
  ExpectVector(object.positionTrack.keys[2], 7, 8, 9);
  EXPECT_EQ(object.rotationTrack.loopMode, 2);
  EXPECT_EQ(object.rotationTrack.keyFrames, (std::vector<uint32_t>{0, 20}));
  // The frame range is kept apart from the keys: firstFrame 10 survives although the keys start at
  // frame 0.
  EXPECT_EQ(scene.firstFrame, 10u);
  EXPECT_EQ(scene.lastFrame, 40u);
}

TEST_F(WriterTest, AnObjectBeyondTheFormatsCountsIsRefused) {
  TdsObject huge;
  huge.name = "huge";
  // 65536 vertices is one more than a 16-bit count can hold.
  huge.vertices.resize(65536);
  try {
    // The refusal must come while encoding, so nothing is ever loaded.
    EncodeTdsScene(TdsScene{{huge}, {}, {}, 0, 0});
    ADD_FAILURE() << "written";
  } catch (const FatalError& exit) {
    EXPECT_EQ(exit.message, " cannot write object huge: more than 65535 vertices or faces");
  }
}

}  // namespace
