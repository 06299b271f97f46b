// The mesh part of the reader: objects, vertices, faces, pivots, camera, skipping.
#include <cmath>
#include <unistd.h>

#include "scene_fixture.h"
#include "base/asset_path.h"
#include "base/file_bytes.h"
#include "scenefile/chunk_ids.h"
#include "scenefile/scene_summary.h"

namespace {

TdsScene TwoObjectScene() {
  TdsScene scene;
  scene.objects.push_back(MakeCube("Box01", {10, 0, 0}));
  TdsObject quad;
  quad.name = "Plane";
  quad.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
  quad.faces = {{0, 1, 2, 7}, {0, 2, 3, 3}};
  scene.objects.push_back(quad);
  scene.camera.position = {0, 5, -50};
  scene.camera.target = {1, 2, 3};
  scene.camera.lens = 28;
  scene.lights.push_back(MakeLight("Omni01", {0, 100, 0}));
  scene.lights.push_back(MakeLight("Light02", {50, 100, 0}));
  scene.lights.push_back(MakeLight("Spot01", {0, 80, 0}, true));
  return scene;
}

// A file with one object whose vertex and origin are written in the file's own axes.
std::vector<uint8_t> FileAxesObject(VECTOR fileVertex, VECTOR fileOrigin) {
  ChunkWriter w;
  w.Open(tds::kMain);
  w.Open(tds::kEditor);
  w.Open(tds::kObjectBlock);
  w.Name("Thing");
  w.Open(tds::kTriangularMesh);
  w.Open(tds::kVertexList);
  w.U16(1);
  for (float f : {fileVertex.x, fileVertex.y, fileVertex.z}) w.F32(f);
  w.Close();
  w.Open(tds::kLocalCoordinates);
  for (float f : {1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f}) w.F32(f);
  for (float f : {fileOrigin.x, fileOrigin.y, fileOrigin.z}) w.F32(f);
  w.Close();
  w.Close();
  w.Close();
  w.Close();
  w.Close();
  return w.Bytes();
}

void ExpectVector(const VECTOR& v, float x, float y, float z) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_FLOAT_EQ(v.z, z);
}

using ReaderTest = SceneFileTest;

TEST_F(ReaderTest, ObjectsShareFlatArraysWithSceneWideIndices) {
  const Scene scene = Load(TwoObjectScene());
  ASSERT_EQ(scene.objectCount, 2u);
  EXPECT_EQ(scene.vertexCount, 12u);
  EXPECT_EQ(scene.faceCount, 14u);
  EXPECT_EQ(scene.vertices.size(), 12u);
  EXPECT_EQ(scene.faces.size(), 14u);
  EXPECT_EQ(scene.objects.size(), 2u);

  const OBJECT& box = scene.objects[0];
  const OBJECT& plane = scene.objects[1];
  EXPECT_EQ(box.name, "box01");
  EXPECT_EQ(plane.name, "plane");
  EXPECT_EQ((std::vector<uint32_t>{box.firstVertex, box.endVertex, box.firstFace, box.endFace}),
            (std::vector<uint32_t>{0, 8, 0, 12}));
  EXPECT_EQ((std::vector<uint32_t>{plane.firstVertex, plane.endVertex, plane.firstFace, plane.endFace}),
            (std::vector<uint32_t>{8, 12, 12, 14}));
  // The file numbers the plane's vertices 0 to 3.
  const FACE& f = scene.faces[13];
  EXPECT_EQ((std::vector<uint32_t>{f.a, f.b, f.c, f.flags}), (std::vector<uint32_t>{8, 10, 11, 3}));
  for (const OBJECT& object : scene.objects) {
    EXPECT_EQ(object.flags, 0);
    EXPECT_EQ(object.colour, 0xFFFFFFFFu);
    EXPECT_EQ(object.parent, -1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(object.rotation.m[i], MATRIX().m[i]);
  }
}

TEST_F(ReaderTest, PointsSwapTheirLastTwoAxesAndVerticesAreStoredRelativeToThePivot) {
  const Scene scene = Load(FileAxesObject({7, 20, 300}, {1, 2, 3}));
  ASSERT_EQ(scene.objectCount, 1u);
  ExpectVector(scene.objects[0].position, 1, 3, 2);
  ExpectVector(scene.vertices[0].position, 7 - 1, 300 - 3, 20 - 2);
}

TEST_F(ReaderTest, CameraComesFromItsChunkAndTheFocalLengthIsFixed) {
  const Scene scene = Load(TwoObjectScene());
  ExpectVector(scene.cameraPosition, 0, 5, -50);
  ExpectVector(scene.cameraTarget, 1, 2, 3);
  EXPECT_EQ(scene.focalLength, 400.0f);
}

TEST_F(ReaderTest, OnlyObjectBlocksHoldingAMeshBecomeObjects) {
  TdsScene file;
  file.objects.push_back(MakeCube("MyCaMeRa"));  // a mesh whatever its name
  file.objects.push_back(MakeCube("OMNIpresent"));
  file.camera.name = "CAMERA01";
  file.lights.push_back(MakeLight("Omni01", {}));
  file.lights.push_back(MakeLight("Light01", {}));  // lights from other programs
  file.lights.push_back(MakeLight("Spot01", {}, true));
  const Scene scene = Load(file);
  ASSERT_EQ(scene.objectCount, 2u);
  EXPECT_EQ(scene.objects[0].name, "mycamera");
  EXPECT_EQ(scene.objects[1].name, "omnipresent");
  EXPECT_EQ(scene.vertexCount, 16u);
}

TEST_F(ReaderTest, FindObjectTakesLowerCaseNamesAndEndsTheProgramOnAMissingOne) {
  const Scene scene = Load(TwoObjectScene());
  EXPECT_EQ(FindObject(scene, "plane"), 1u);
  try {
    FindObject(scene, "Plane");
    ADD_FAILURE() << "found an upper-case name";
  } catch (const FatalError& exit) {
    EXPECT_EQ(exit.message, " object not found: Plane");
  }
}

TEST_F(ReaderTest, NamesOf255CharactersFit) {
  TdsScene file;
  file.objects.push_back(MakeCube(std::string(255, 'Q')));
  const Scene scene = Load(file);
  EXPECT_EQ(scene.objects[0].name, std::string(255, 'q'));
}

TEST_F(ReaderTest, UnknownChunksAreSkippedWithTheirSubtreesAtAnyDepth) {
  // An unknown chunk whose contents look like a mesh and like broken chunks.
  auto unknown = [](ChunkWriter& w) {
    w.Open(0x1234);
    w.Raw(tds::kTriangularMesh, 6);
    w.Raw(tds::kVertexList, 2);
    w.U32(0xFFFFFFFF);
    w.Close();
  };
  ChunkWriter w;
  w.Open(tds::kMain);
  unknown(w);
  w.Open(tds::kEditor);
  unknown(w);
  w.Open(tds::kObjectBlock);
  w.Name("a");
  unknown(w);
  w.Open(tds::kTriangularMesh);
  unknown(w);
  w.Open(tds::kVertexList);
  w.U16(3);
  for (int i = 0; i < 9; ++i) w.F32(static_cast<float>(i));
  unknown(w);
  w.Close();
  w.Open(tds::kFaceList);
  w.U16(1);
  for (uint16_t v : {0, 1, 2, 0}) w.U16(v);
  unknown(w);
  w.Close();
  w.Close();
  w.Close();
  w.Close();
  w.Open(tds::kKeyframer);
  unknown(w);
  w.Close();
  w.Close();
  const Scene scene = Load(w.Bytes());
  EXPECT_EQ(scene.objectCount, 1u);
  EXPECT_EQ(scene.vertexCount, 3u);
  EXPECT_EQ(scene.faceCount, 1u);
}

TEST_F(ReaderTest, TwoLoadsOfOneFileShareNothing) {
  const std::string path = Store(EncodeTdsScene(TwoObjectScene()));
  Scene first(path);
  const Scene second(path);
  first.vertices[0].position = {99, 99, 99};
  first.objects[0].colour = 0x123456;
  EXPECT_NE(second.vertices[0].position.x, 99);
  EXPECT_EQ(second.objects[0].colour, 0xFFFFFFFFu);
}

TEST_F(ReaderTest, AShowNameWithBackslashesIsOpenedAndAMissingFileNamedAsWritten) {
  Store(EncodeTdsScene(TwoObjectScene()), "named.3ds");
  const std::filesystem::path oldRoot = DataRoot();
  SetDataRoot(dir_);
  const Scene scene("data\\named.3ds");
  EXPECT_EQ(scene.objectCount, 2u);
  try {
    Scene missing("data\\3ds\\missing.3ds");
    ADD_FAILURE() << "a missing file loaded";
  } catch (const FatalError& exit) {
    EXPECT_EQ(exit.message, " file open error error data\\3ds\\missing.3ds");
  }
  SetDataRoot(oldRoot);
}

TEST_F(ReaderTest, ASummaryNamesWhatTheInspectorShows) {
  TdsScene file = TwoObjectScene();
  file.objects[0].positionTrack = {2, {{0, {10, 0, 0}}, {50, {10, 1, 0}}}};
  file.firstFrame = 0;
  file.lastFrame = 50;
  EXPECT_EQ(DescribeScene(Load(file)),
            "frames 0 to 50; 2 objects, 12 vertices, 14 faces\n"
            "camera at (0, 5, -50) looking at (1, 2, 3); position track 1 key, loop mode 0; "
            "target track 1 key, loop mode 0\n"
            "object 0 \"box01\": 8 vertices, 12 faces, pivot (10, 0, 0); position track 2 keys, loop mode 2; "
            "rotation track 1 key, loop mode 0\n"
            "object 1 \"plane\": 4 vertices, 2 faces, pivot (0, 0, 0); position track 1 key, loop mode 0; "
            "rotation track 1 key, loop mode 0\n");
}

// The real exit path: message on standard output, status 255.
TEST(ReaderDeathTest, FailuresEndTheProgramWith255) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto loadWithStdoutOnStderr = [](const std::string& path) {
    dup2(2, 1);
    Scene scene(path);
  };
  EXPECT_EXIT(loadWithStdoutOnStderr("/nonexistent/scene.3ds"), ::testing::ExitedWithCode(255),
              "(^|\n) file open error error /nonexistent/scene\\.3ds\n$");
  const std::filesystem::path bad = std::filesystem::temp_directory_path() / ("scenefile_death_bad" + std::to_string(getpid()) + ".3ds");
  ASSERT_TRUE(WriteFileBytes(bad, {0x4D, 0x4D, 0x00, 0x01, 0x00, 0x00}));
  EXPECT_EXIT(loadWithStdoutOnStderr(bad.string()), ::testing::ExitedWithCode(255),
              "(^|\n) file format error [^\n]*scenefile_death_bad[0-9]*\\.3ds \\(chunk 0x4D4D runs past the end of the file\\)\n$");
  std::filesystem::remove(bad);
}

}  // namespace
