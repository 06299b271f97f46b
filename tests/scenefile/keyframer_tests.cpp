// The keyframer part of the reader: nodes, tracks, the node kind between files.
#include <cmath>
#include <limits>
#include <numbers>

#include "scene_fixture.h"
#include "scenefile/chunk_ids.h"

namespace {

constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

struct RawKey {
  uint32_t frame;
  uint16_t spline;
  std::vector<float> floats;  // spline floats, then the value, as stored
};

void RawTrack(ChunkWriter& w, uint16_t id, uint16_t flags, const std::vector<RawKey>& keys) {
  w.Open(id);
  w.U16(flags);
  w.U32(0);
  w.U32(0);
  w.U32(static_cast<uint32_t>(keys.size()));
  for (const RawKey& key : keys) {
    w.U32(key.frame);
    w.U16(key.spline);
    for (float f : key.floats) w.F32(f);
  }
  w.Close();
}

void Node(ChunkWriter& w, uint16_t kind, std::string_view name, const std::function<void()>& tracks,
          int16_t parent = -1) {
  w.Open(kind);
  w.Open(tds::kNodeId);
  w.U16(0);
  w.Close();
  WriteNodeHeader(w, name, parent);
  tracks();
  w.Close();
}

TdsPositionTrack Keys(std::vector<TdsPositionKey> keys) { return {0, std::move(keys)}; }

void ExpectVector(const VECTOR& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5f);
  EXPECT_NEAR(v.y, y, 1e-5f);
  EXPECT_NEAR(v.z, z, 1e-5f);
}

using KeyframerTest = SceneFileTest;

TEST_F(KeyframerTest, PositionTrackKeepsFramesAndSwapsAxes) {
  const auto file = FileWithKeyframer({MakeCube("Box")}, [](ChunkWriter& w) {
    w.Open(tds::kSegment);
    w.U32(5);
    w.U32(250);
    w.Close();
    Node(w, tds::kMeshNode, "BOX", [&] {
      RawTrack(w, tds::kPositionTrack, 0,
               {{0, 0, {1, 2, 3}}, {10, 0, {4, 5, 6}}, {20, 0, {7, 8, 9}}});
    }, 7);
  });
  const Scene scene = Load(file);
  EXPECT_EQ(scene.firstFrame, 5u);
  EXPECT_EQ(scene.lastFrame, 250u);
  const OBJECT& box = scene.objects[0];
  EXPECT_EQ(box.parent, 7);
  const POSTRACK& track = box.positionTrack;
  EXPECT_EQ(track.keyCount, 3u);
  EXPECT_EQ(track.keyFrames, (std::vector<uint32_t>{0, 10, 20}));
  EXPECT_EQ(track.frame, 0u);
  EXPECT_EQ(track.step, 1);
  ASSERT_EQ(track.keys.size(), 3u);
  ExpectVector(track.keys[0], 1, 3, 2);
  ExpectVector(track.keys[2], 7, 9, 8);
}

TEST_F(KeyframerTest, RotationKeysBecomeAbsoluteOrientations) {
  const auto file = FileWithKeyframer({MakeCube("box")}, [](ChunkWriter& w) {
    Node(w, tds::kMeshNode, "box", [&] {
      // Relative turns about the file's y axis, which is the model's z axis.
      RawTrack(w, tds::kRotationTrack, 0,
               {{0, 0, {0, 0.3f, 0.4f, 0.5f}}, {10, 0, {kQuarterTurn, 0, 1, 0}}, {20, 0, {kQuarterTurn, 0, 1, 0}}});
    });
  });
  const Scene scene = Load(file);
  const ROTTRACK& track = scene.objects[0].rotationTrack;
  ASSERT_EQ(track.keyCount, 3u);
  EXPECT_EQ(track.keyFrames, (std::vector<uint32_t>{0, 10, 20}));
  // Where each key turns the model's x axis: unchanged, a quarter, a half turn about z.
  const VECTOR expected[] = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const VECTOR turned = Transform({1, 0, 0}, ToMatrix(track.keys[i]));
    ExpectVector(turned, expected[i].x, expected[i].y, expected[i].z);
    ExpectVector(Transform({0, 0, 1}, ToMatrix(track.keys[i])), 0, 0, 1);
  }
}

TEST_F(KeyframerTest, LoopModeIsTheLowTwoBitsOfTheTrackFlags) {
  const struct {
    uint16_t flags;
    uint8_t loopMode;
  } cases[] = {{0x0000, 0}, {0x0001, 1}, {0x0002, 2}, {0x0003, 3}, {0xFFFA, 2}, {0x0048, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    ResetSceneReader();
    const auto file = FileWithKeyframer({MakeCube("box")}, [&](ChunkWriter& w) {
      Node(w, tds::kMeshNode, "box", [&] {
        RawTrack(w, tds::kPositionTrack, c.flags, {{0, 0, {0, 0, 0}}});
        RawTrack(w, tds::kRotationTrack, c.flags, {{0, 0, {0, 0, 0, 1}}});
      });
    });
    const Scene scene = Load(file);
    EXPECT_EQ(scene.objects[0].positionTrack.loopMode, c.loopMode);
    EXPECT_EQ(scene.objects[0].rotationTrack.loopMode, c.loopMode);
  }
}

TEST_F(KeyframerTest, SplineFlagsAnnounceFloatsBeforeTheValue) {
  const auto file = FileWithKeyframer({MakeCube("box")}, [](ChunkWriter& w) {
    Node(w, tds::kMeshNode, "box", [&] {
      RawTrack(w, tds::kPositionTrack, 0,
               {{0, 0x0009, {-7, -7, 1, 2, 3}},                // tension, ease to
                {5, 0x001F, {-7, -7, -7, -7, -7, 4, 5, 6}},    // all five
                {9, 0xFFE0, {7, 8, 9}}});                      // bits that announce nothing
      RawTrack(w, tds::kRotationTrack, 0, {{0, 0x0002, {-7, 0, 0, 0, 1}}, {3, 0, {0, 0, 0, 1}}});
    });
  });
  const Scene scene = Load(file);
  const POSTRACK& track = scene.objects[0].positionTrack;
  EXPECT_EQ(track.keyFrames, (std::vector<uint32_t>{0, 5, 9}));
  ExpectVector(track.keys[0], 1, 3, 2);
  ExpectVector(track.keys[1], 4, 6, 5);
  ExpectVector(track.keys[2], 7, 9, 8);
  EXPECT_EQ(scene.objects[0].rotationTrack.keyFrames, (std::vector<uint32_t>{0, 3}));
}

// Camera and target tracks are kept; the camera's roll and fov, lights, the spot
// nodes' own tracks and every other kind of track are read past.
TEST_F(KeyframerTest, CameraTracksAreKeptAndOtherNodesReadPast) {
  TdsScene file;
  file.objects.push_back(MakeCube("box"));
  file.camera.positionTrack = Keys({{0, {1, 2, 3}}, {50, {4, 5, 6}}});
  file.camera.targetTrack = Keys({{0, {0, 0, 1}}, {25, {0, 0, 2}}, {50, {0, 0, 3}}});
  file.lights.push_back(MakeLight("Omni01", {7, 7, 7}));
  file.lights.push_back(MakeLight("Spot01", {8, 8, 8}, true));
  file.objects[0].positionTrack = Keys({{0, {10, 0, 0}}, {9, {11, 0, 0}}});
  const Scene scene = Load(file);
  EXPECT_EQ(scene.cameraPositionTrack.keyFrames, (std::vector<uint32_t>{0, 50}));
  ExpectVector(scene.cameraPositionTrack.keys[1], 4, 5, 6);
  EXPECT_EQ(scene.cameraTargetTrack.keyFrames, (std::vector<uint32_t>{0, 25, 50}));
  ExpectVector(scene.cameraTargetTrack.keys[2], 0, 0, 3);
  EXPECT_EQ(scene.objects[0].positionTrack.keyCount, 2u);
  EXPECT_EQ(scene.objects[0].rotationTrack.keyCount, 1u);  // a still object gets one key
}

TEST_F(KeyframerTest, DroppedTrackKindsAreReadPastKeyByKey) {
  const auto file = FileWithKeyframer({MakeCube("box")}, [](ChunkWriter& w) {
    Node(w, tds::kMeshNode, "box", [&] {
      RawTrack(w, tds::kScaleTrack, 0, {{0, 1, {0, 1, 1, 1}}, {4, 0, {2, 2, 2}}});
      RawTrack(w, tds::kFovTrack, 0, {{0, 0, {45}}});
      RawTrack(w, tds::kRollTrack, 0, {{0, 0, {0}}, {3, 0x18, {0, 0, 1}}});
      RawTrack(w, tds::kColorTrack, 0, {{0, 0, {1, 1, 1}}});
      RawTrack(w, tds::kHotspotTrack, 0, {{0, 0, {30}}});
      RawTrack(w, tds::kFalloffTrack, 0, {{0, 0, {45}}});
      w.Open(tds::kMorphTrack);
      w.U16(0);
      w.U32(0);
      w.U32(0);
      w.U32(2);
      w.U32(0);
      w.U16(0);
      w.Name("OtherShape");
      w.U32(8);
      w.U16(1);
      w.F32(0);
      w.Name("x");
      w.Close();
      // Frame numbers only: read as chunks they would be broken.
      w.Open(tds::kHideTrack);
      w.U16(0);
      w.U32(0);
      w.U32(0);
      w.U32(2);
      w.U32(3);
      w.U32(0);
      w.U32(9);
      w.U32(0);
      w.Close();
      RawTrack(w, tds::kPositionTrack, 0, {{0, 0, {1, 2, 3}}});
    });
  });
  const Scene scene = Load(file);
  ASSERT_EQ(scene.objects[0].positionTrack.keyCount, 1u);
  ExpectVector(scene.objects[0].positionTrack.keys[0], 1, 3, 2);
}

TEST_F(KeyframerTest, ASpotlightAfterTheCameraTargetReplacesTheTargetTrack) {
  const auto file = FileWithKeyframer({}, [](ChunkWriter& w) {
    Node(w, tds::kTargetNode, "Camera01", [&] { RawTrack(w, tds::kPositionTrack, 0, {{0, 0, {1, 1, 1}}}); });
    Node(w, tds::kSpotNode, "Spot01", [&] {
      RawTrack(w, tds::kPositionTrack, 0, {{0, 0, {5, 6, 7}}, {10, 0, {5, 6, 8}}});
    });
    Node(w, tds::kOmniNode, "Omni01", [&] { RawTrack(w, tds::kPositionTrack, 0, {{0, 0, {9, 9, 9}}}); });
  });
  const Scene scene = Load(file);
  ASSERT_EQ(scene.cameraTargetTrack.keyCount, 2u);
  ExpectVector(scene.cameraTargetTrack.keys[0], 5, 7, 6);
  EXPECT_EQ(scene.cameraPositionTrack.keyCount, 0u);
}

// Files from other programs carry grouping and dummy nodes: their tracks go nowhere,
// and the next node naming a real object gets its own again.
TEST_F(KeyframerTest, AMeshNodeNamingNoObjectHasItsTracksDropped) {
  const auto file = FileWithKeyframer({MakeCube("box")}, [](ChunkWriter& w) {
    Node(w, tds::kMeshNode, "box", [&] { RawTrack(w, tds::kPositionTrack, 0, {{0, 0, {1, 1, 1}}}); });
    Node(w, tds::kMeshNode, "$$$DUMMY", [&] {
      RawTrack(w, tds::kPositionTrack, 0, {{0, 0, {2, 2, 2}}, {1, 0, {3, 3, 3}}});
      RawTrack(w, tds::kRotationTrack, 0, {{0, 0, {1, 0, 1, 0}}});
    });
    Node(w, tds::kAmbientNode, "$AMBIENT$", [&] { RawTrack(w, tds::kPositionTrack, 0, {{0, 0, {4, 4, 4}}}); });
  });
  const Scene scene = Load(file);
  const OBJECT& box = scene.objects[0];
  ASSERT_EQ(box.positionTrack.keyCount, 1u);
  ExpectVector(box.positionTrack.keys[0], 1, 1, 1);
  EXPECT_EQ(box.rotationTrack.keyCount, 0u);
}

// Only values the scene keeps must be finite: a light's track, a dummy node's or a
// camera's rotation may hold anything, since the reader passes them by.
TEST_F(KeyframerTest, NonFiniteValuesInDroppedTracksDoNotRejectTheFile) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    uint16_t node;
    const char* nodeName;
    uint16_t track;
    std::vector<float> value;
  };
  const Case cases[] = {
      {"omni light position", tds::kOmniNode, "Omni01", tds::kPositionTrack, {nan, 0, 0}},
      {"dummy node position", tds::kMeshNode, "$$$DUMMY", tds::kPositionTrack, {0, inf, 0}},
      {"dummy node rotation", tds::kMeshNode, "$$$DUMMY", tds::kRotationTrack, {inf, 0, 1, 0}},
      {"camera rotation", tds::kCameraNode, "Camera01", tds::kRotationTrack, {0, nan, nan, nan}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSceneReader();
    const auto file = FileWithKeyframer({MakeCube("box")}, [&](ChunkWriter& w) {
      Node(w, c.node, c.nodeName, [&] { RawTrack(w, c.track, 0, {{0, 0, c.value}}); });
      Node(w, tds::kMeshNode, "box", [&] { RawTrack(w, tds::kPositionTrack, 0, {{0, 0, {1, 2, 3}}}); });
    });
    const Scene scene = Load(file);
    ASSERT_EQ(scene.objects[0].positionTrack.keyCount, 1u);
    ExpectVector(scene.objects[0].positionTrack.keys[0], 1, 3, 2);
  }
}

// The show's data is made to be loaded in order: a file may leave the node kind to
// the one before it. The object that tracks go to, though, belongs to its own file.
TEST_F(KeyframerTest, NodeKindCarriesOverBetweenFilesButTheTargetObjectDoesNot) {
  const auto endsWithCamera = FileWithKeyframer({MakeCube("box")}, [](ChunkWriter& w) {
    Node(w, tds::kMeshNode, "box", [&] {});
    Node(w, tds::kCameraNode, "Camera01", [&] {});
  });
  const auto startsWithSpot = FileWithKeyframer({}, [](ChunkWriter& w) {
    Node(w, tds::kSpotNode, "Spot01", [&] { RawTrack(w, tds::kPositionTrack, 0, {{0, 0, {1, 2, 3}}}); });
  });
  const auto endsWithMesh = FileWithKeyframer({MakeCube("box")}, [](ChunkWriter& w) {
    Node(w, tds::kMeshNode, "box", [&] { RawTrack(w, tds::kPositionTrack, 0, {{0, 0, {1, 1, 1}}}); });
  });

  Load(endsWithCamera);
  const Scene second = Load(startsWithSpot);
  ASSERT_EQ(second.cameraPositionTrack.keyCount, 1u);  // taken for the camera's
  ExpectVector(second.cameraPositionTrack.keys[0], 1, 3, 2);

  const Scene third = Load(endsWithMesh);
  const Scene fourth = Load(startsWithSpot);  // a mesh kind, but no object of its own
  EXPECT_EQ(fourth.cameraPositionTrack.keyCount, 0u);
  ExpectVector(third.objects[0].positionTrack.keys[0], 1, 1, 1);

  ResetSceneReader();
  const Scene fresh = Load(startsWithSpot);
  EXPECT_EQ(fresh.cameraPositionTrack.keyCount, 0u);
}

}  // namespace
