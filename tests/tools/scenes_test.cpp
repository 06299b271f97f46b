// The generated scenes load through the show's reader in the show's order, hold what
// the show's parts look up and deform, and their camera flights keep clear of every
// object for as long as the parts draw them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "math3d/matrix.h"
#include "math3d/quat.h"
#include "math3d/track.h"
#include "scenefile/chunk_ids.h"
#include "scenefile/scene.h"
#include "tools/gendata/gendata.h"

namespace {

namespace fs = std::filesystem;

constexpr int kScenes = 9;
constexpr uint32_t kFaceBudget = 6000;  // what the renderer draws at full speed, per scene

fs::path ScenePath(const fs::path& dir, int n) { return dir / "3ds" / ("scene" + std::to_string(n) + ".3ds"); }

std::vector<uint8_t> FileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Test programs run in parallel (ctest -j, other builds): each process writes its
// scenes into folders of its own.
fs::path ProcessTempFolder(const std::string& stem) {
  return fs::path(::testing::TempDir()) / (stem + "." + std::to_string(getpid()));
}

class GeneratedScenes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = ProcessTempFolder("generated_scenes");
    fs::remove_all(dir_);
    WriteScenes(dir_);
    // The show's twelve loads, without resetting the reader in between: the node kind
    // of one file carries into the next.
    ResetSceneReader();
    for (int n : {1, 2, 2, 3, 4, 5, 6, 7, 7, 8, 8, 9}) {
      auto scene = std::make_unique<Scene>(ScenePath(dir_, n).string());
      if (scenes_.size() < size_t(n)) scenes_.resize(n);
      if (!scenes_[n - 1]) scenes_[n - 1] = std::move(scene);
    }
  }
  static void TearDownTestSuite() {
    scenes_.clear();
    fs::remove_all(dir_);
  }
  static Scene& Loaded(int n) { return *scenes_[n - 1]; }

  static fs::path dir_;
  static std::vector<std::unique_ptr<Scene>> scenes_;
};

fs::path GeneratedScenes::dir_;
std::vector<std::unique_ptr<Scene>> GeneratedScenes::scenes_;

bool HasObject(const Scene& scene, const std::string& name) {
  return std::any_of(scene.objects.begin(), scene.objects.end(), [&](const OBJECT& o) { return o.name == name; });
}

float LargestDistanceFromPivot(const Scene& scene, const OBJECT& object) {
  float reach = 0;
  for (uint32_t k = object.firstVertex; k < object.endVertex; ++k) {
    reach = std::max<float>(reach, Length(scene.vertices[k].position));
  }
  return reach;
}

TEST_F(GeneratedScenes, HoldWhatTheShowLooksUpWithinTheFaceBudget) {
  for (int n = 1; n <= kScenes; ++n) {
    SCOPED_TRACE("scene" + std::to_string(n));
    const Scene& scene = Loaded(n);
    EXPECT_GE(scene.objectCount, 1u);
    EXPECT_GT(scene.faceCount, 0u);
    EXPECT_LE(scene.faceCount, kFaceBudget);
    for (const OBJECT& object : scene.objects) {
      // A track with keys means the file's keyframer has a node for this object.
      EXPECT_GE(object.positionTrack.keyCount, 1u) << object.name;
      EXPECT_GE(object.rotationTrack.keyCount, 1u) << object.name;
    }
  }
  // Row 6 tints every fourth object of scene 3 a step redder; row 11 darkens scene 5's
  // "ground"; rows 5, 7 and 14 deform the first object of scenes 2, 8 and 7.
  EXPECT_GE(Loaded(3).objectCount, 8u);
  EXPECT_LE(Loaded(3).objectCount, 23u);
  EXPECT_TRUE(HasObject(Loaded(5), "ground"));
  EXPECT_GE(Loaded(4).objectCount, 10u);  // the collapse needs parts to fall
  for (int n : {2, 7, 8}) EXPECT_EQ(Loaded(n).objectCount, 1u) << "scene" << n;
  // The finale tints scene 6 one step of green brighter per object, from a dim brown:
  // it needs many objects to shine at all, and from the 237th on green carries into
  // red and starts again near black.
  EXPECT_GE(Loaded(6).objectCount, 100u);
  EXPECT_LE(Loaded(6).objectCount, 236u);
}

// The deformed scenes are shaped about their pivot at the sizes the parts expect.
TEST_F(GeneratedScenes, DeformedMeshesHaveTheirSizes) {
  struct Size {
    int scene;
    float low, high;
    uint32_t minFaces;
  };
  for (const Size& s : {Size{2, 30, 50, 2000}, Size{7, 80, 110, 2000}, Size{8, 500, 1000, 2000}}) {
    SCOPED_TRACE("scene" + std::to_string(s.scene));
    const Scene& scene = Loaded(s.scene);
    const OBJECT& object = scene.objects[0];
    const float reach = LargestDistanceFromPivot(scene, object);
    EXPECT_GE(reach, s.low);
    EXPECT_LE(reach, s.high);
    EXPECT_GE(object.endFace - object.firstFace, s.minFaces);
    EXPECT_EQ(object.position.x, 0);
    EXPECT_EQ(object.position.y, 0);
    EXPECT_EQ(object.position.z, 0);
  }
}

// The show plays camera flights back and forth by setting bit 1 of the loop mode: a
// file flag of 1 would become "run on" and send the camera to the origin.
TEST_F(GeneratedScenes, CameraFlightsAreClampedTracksFromFrameZero) {
  for (int n = 1; n <= kScenes; ++n) {
    SCOPED_TRACE("scene" + std::to_string(n));
    const Scene& scene = Loaded(n);
    for (const POSTRACK* track : {&scene.cameraPositionTrack, &scene.cameraTargetTrack}) {
      EXPECT_EQ(track->loopMode, kLoopClamp);
      ASSERT_GE(track->keyCount, 2u);
      EXPECT_EQ(track->keyFrames.front(), 0u);
      EXPECT_GE(track->keyFrames.back(), 300u);  // at least five seconds of flight
    }
  }
}

// Every file must open its keyframer with a node that sets the reader's node kind,
// or its first tracks would go where the previous file's last node pointed.
TEST_F(GeneratedScenes, KeyframersOpenWithANodeThatSetsTheNodeKind) {
  for (int n = 1; n <= kScenes; ++n) {
    SCOPED_TRACE("scene" + std::to_string(n));
    const std::vector<uint8_t> bytes = FileBytes(ScenePath(dir_, n));
    auto u16 = [&](size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); };
    auto u32 = [&](size_t at) { return uint32_t(u16(at) | uint32_t(u16(at + 2)) << 16); };
    ASSERT_GE(bytes.size(), 6u);
    ASSERT_EQ(u32(2), bytes.size());
    size_t at = 6;
    while (at + 6 <= bytes.size() && u16(at) != tds::kKeyframer) at += u32(at + 2);
    ASSERT_LT(at + 6, bytes.size()) << "no keyframer";
    const size_t end = at + u32(at + 2);
    uint16_t firstNode = 0;
    for (at += 6; at + 6 <= end; at += u32(at + 2)) {
      const uint16_t id = u16(at);
      if (id >= tds::kAmbientNode && id <= tds::kSpotNode) {
        firstNode = id;
        break;
      }
    }
    EXPECT_GE(firstNode, tds::kMeshNode);
    EXPECT_LE(firstNode, tds::kOmniNode);
  }
}

// The show's slerp never flips a sign, so neighbouring orientations must lie less
// than half a turn apart or the object swings the long way round.
TEST_F(GeneratedScenes, TurnsTakeTheShortWayBetweenKeys) {
  for (int n = 1; n <= kScenes; ++n) {
    for (const OBJECT& object : Loaded(n).objects) {
      const ROTTRACK& track = object.rotationTrack;
      for (uint32_t i = 0; i + 1 < track.keyCount; ++i) {
        const QUAT& p = track.keys[i];
        const QUAT& q = track.keys[i + 1];
        EXPECT_GT(p.w * q.w + p.x * q.x + p.y * q.y + p.z * q.z, 0.5f)
            << "scene" << n << " " << object.name << " key " << i;
      }
    }
  }
}

// The renderer keeps a face when its corners run counter-clockwise on the screen, that
// is when Dot(Cross(a, b), c) >= 0 in the eye's frame. Seen from outside a convex mesh,
// every face turned towards the eye must pass.
TEST_F(GeneratedScenes, FacesTurnedToTheEyeAreTheOnesDrawn) {
  for (int n : {2, 7}) {
    SCOPED_TRACE("scene" + std::to_string(n));
    const Scene& scene = Loaded(n);
    int hidden = 0;
    for (const FACE& f : scene.faces) {
      const VECTOR a = scene.vertices[f.a].position, b = scene.vertices[f.b].position,
                   c = scene.vertices[f.c].position;
      const VECTOR eye = (a + b + c) * (1.0f / 3) * 3.0f;  // straight out in front of the face
      if (Dot(Cross(a - eye, b - eye), c - eye) < 0.0f) ++hidden;
    }
    EXPECT_EQ(hidden, 0);
  }
}

// How far the show's own deformations can carry the first object's vertices.
float DeformedReach(int scene, float reach) {
  switch (scene) {
    case 2: return reach * (1 + reach * 0.005f * 3.86f);  // swelling: the factor F stays below 3.86
    case 7: return std::max(reach, 2 * reach - 121.2f);    // bulge of radius 100 centred 121.2 out
    default: return reach;                                 // the twist only turns vertices
  }
}

// Frames each scene is drawn for at most, at 60 frames per second (scene 3 in two parts).
constexpr uint32_t kDrawnFrames[kScenes] = {1500, 900, 2400, 900, 900, 1200, 600, 600, 300};
constexpr float kClearance = 20;  // units between the eye and any object's bounding sphere

struct Bound {
  VECTOR centre;  // relative to the pivot
  float radius;
};

TEST_F(GeneratedScenes, CameraKeepsClearOfEveryObjectAndTheFirstInViewWhileDrawn) {
  for (int n = 1; n <= kScenes; ++n) {
    SCOPED_TRACE("scene" + std::to_string(n));
    const Scene& scene = Loaded(n);
    std::vector<Bound> bounds;
    std::vector<POSTRACK> paths;
    std::vector<ROTTRACK> turns;
    for (const OBJECT& o : scene.objects) {
      VECTOR lo = scene.vertices[o.firstVertex].position, hi = lo;
      for (uint32_t k = o.firstVertex; k < o.endVertex; ++k) {
        const VECTOR& p = scene.vertices[k].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
      }
      Bound b{(lo + hi) * 0.5f, 0};
      for (uint32_t k = o.firstVertex; k < o.endVertex; ++k) {
        b.radius = std::max<float>(b.radius, Length(scene.vertices[k].position - b.centre));
      }
      if (&o == &scene.objects[0] && (n == 2 || n == 7 || n == 8)) {
        b = {{0, 0, 0}, DeformedReach(n, LargestDistanceFromPivot(scene, o))};
      }
      bounds.push_back(b);
      paths.push_back(o.positionTrack);
      turns.push_back(o.rotationTrack);
    }
    POSTRACK eyeTrack = scene.cameraPositionTrack, targetTrack = scene.cameraTargetTrack;
    float closest = 1e30f, steepest = 0, lowest = 1e30f;
    uint32_t framesAway = 0;  // with the first object's centre outside the picture
    for (uint32_t frame = 0; frame < kDrawnFrames[n - 1]; ++frame) {
      eyeTrack.loopMode |= kLoopReverse;
      targetTrack.loopMode |= kLoopReverse;
      const VECTOR eye = EvaluatePositionTrack(eyeTrack);
      VECTOR view = EvaluatePositionTrack(targetTrack) - eye;
      steepest = std::max<float>(steepest, std::fabs(view.y) / Length(view));
      MATRIX look;
      SetLookAlong(look, view);
      for (size_t i = 0; i < bounds.size(); ++i) {
        const OBJECT& o = scene.objects[i];
        const VECTOR pivot = paths[i].keyCount == 1 ? o.position : EvaluatePositionTrack(paths[i]);
        const MATRIX turn = turns[i].keyCount == 1 ? o.rotation : EvaluateRotationTrack(turns[i]);
        if (o.name == "ground") {
          // Above the land: the nearest grid point under the eye is well below it.
          const VECTOR* below = nullptr;
          float nearest = 1e30f;
          for (uint32_t k = o.firstVertex; k < o.endVertex; ++k) {
            const VECTOR& p = scene.vertices[k].position;
            const float d = std::hypot(p.x + pivot.x - eye.x, p.z + pivot.z - eye.z);
            if (d < nearest) nearest = d, below = &p;
          }
          lowest = std::min(lowest, eye.y - (below->y + pivot.y));
          continue;
        }
        const VECTOR centre = pivot + Transform(bounds[i].centre, turn);
        closest = std::min<float>(closest, Length(eye - centre) - bounds[i].radius);
        if (i == 0) {
          // Projected as the renderer does: 400 pixels per unit at depth 1.
          const VECTOR seen = Transform(centre - eye, look);
          const bool inside = seen.z > 0 && std::fabs(seen.x * 400 / seen.z) < 158 &&
                              std::fabs(seen.y * 400 / seen.z) < 116;
          if (!inside) ++framesAway;
        }
      }
    }
    EXPECT_GT(closest, kClearance);
    EXPECT_LT(steepest, 0.9f);  // the camera never looks straight up or down
    EXPECT_EQ(framesAway, 0u);
    if (HasObject(scene, "ground")) {
      EXPECT_GT(lowest, kClearance);
    }
  }
}

// Collapsed bricks come to rest flat on the ground and not inside one another.
TEST_F(GeneratedScenes, FallenBricksRestApart) {
  const Scene& scene = Loaded(4);
  std::vector<VECTOR> rest;
  for (const OBJECT& o : scene.objects) {
    if (o.name == "ground") continue;
    ASSERT_GT(o.positionTrack.keyCount, 2u) << o.name;
    POSTRACK path = o.positionTrack;
    path.frame = kDrawnFrames[3];
    rest.push_back(EvaluatePositionTrack(path));
    EXPECT_NEAR(rest.back().y, 6, 0.01) << o.name;
  }
  for (size_t i = 0; i < rest.size(); ++i) {
    for (size_t j = i + 1; j < rest.size(); ++j) {
      const VECTOR d = rest[i] - rest[j];
      // Bricks are 12 across; any closer and two of them overlap.
      EXPECT_GT(std::hypot(d.x, d.z), 12.0f) << scene.objects[i + 1].name << " and " << scene.objects[j + 1].name;
    }
  }
}

// Runs a command, returning its exit status and what it printed, in lower case.
int RunCommand(const std::string& command, std::string& output) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  for (char& c : output) c = char(std::tolower(static_cast<unsigned char>(c)));
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// People open the show's files in other programs too: where assimp or lib3ds's
// 3dsdump is installed, each must read every scene without a complaint.
TEST_F(GeneratedScenes, OtherReadersTakeEveryFile) {
  bool anyReader = false;
  for (const std::string reader : {"assimp info", "3dsdump"}) {
    const std::string program = reader.substr(0, reader.find(' '));
    if (std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) != 0) continue;
    anyReader = true;
    for (int n = 1; n <= kScenes; ++n) {
      std::string output;
      EXPECT_EQ(RunCommand(reader + " '" + ScenePath(dir_, n).string() + "' 2>&1", output), 0) << program << " " << n;
      EXPECT_EQ(output.find("error"), std::string::npos) << program << " scene" << n;
      EXPECT_EQ(output.find("warn"), std::string::npos) << program << " scene" << n;
    }
  }
  if (!anyReader) GTEST_SKIP() << "neither assimp nor 3dsdump is installed";
}

TEST(GeneratedSceneFiles, AreTheSameBytesOnEveryRun) {
  const fs::path first = ProcessTempFolder("scenes_run1");
  const fs::path second = ProcessTempFolder("scenes_run2");
  WriteScenes(first);
  WriteScenes(second);
  for (int n = 1; n <= kScenes; ++n) {
    const std::vector<uint8_t> bytes = FileBytes(ScenePath(first, n));
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, FileBytes(ScenePath(second, n))) << "scene" << n;
  }
  fs::remove_all(first);
  fs::remove_all(second);
}

}  // namespace
