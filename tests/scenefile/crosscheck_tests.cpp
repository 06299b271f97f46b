// The reader against files another program wrote, and the writer's files read by
// other programs: assimp (assimp-utils) and lib3ds's 3dsdump. Skipped where they are
// not installed.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>

#include "scene_fixture.h"

namespace {

// A status of -1 means popen failed or the tool did not exit normally.
struct ToolRun {
  int status = -1;
  std::string output;
};

ToolRun RunTool(const std::string& command) {
  ToolRun run;
  // stderr is merged into the output, so a tool's complaints appear in failure messages.
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
  const int status = pclose(pipe);
  // A tool killed by a signal has no exit status and is reported as -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// `command -v` exits with 0 only when the shell finds the tool.
bool Installed(const char* tool) { return RunTool(std::string("command -v ") + tool).status == 0; }

// A mesh as 3dsdump -t prints it: points and faces as stored in the file.
struct DumpedMesh {
  std::string name;
  std::vector<VECTOR> points;  // file axes
  std::vector<std::array<uint32_t, 3>> faces;
};

// Parses the dump line by line: a header line with a name and counts starts a new mesh and resets
// the section, the "point list:" and "facelist:" lines choose how the following lines are read,
// and lines that do not parse as three numbers are skipped.
std::vector<DumpedMesh> DumpMeshes(const std::string& path) {
  const ToolRun run = RunTool("3dsdump -t '" + path + "'");
  EXPECT_EQ(run.status, 0) << run.output;
  std::vector<DumpedMesh> meshes;
  std::istringstream lines(run.output);
  std::string line;
  enum { kNone, kPoints, kFaces } section = kNone;
  while (std::getline(lines, line)) {
    char name[512];
    unsigned vertices, faces;
    // %511s leaves room for the terminating zero in the 512-byte buffer.
    if (std::sscanf(line.c_str(), "  %511s vertices=%u faces=%u", name, &vertices, &faces) == 3) {
      meshes.push_back({name, {}, {}});
      section = kNone;
    } else if (line == "  point list:") {
      section = kPoints;
    } else if (line == "  facelist:") {
      section = kFaces;
    } else if (!meshes.empty() && section == kPoints) {
      VECTOR p;
      if (std::sscanf(line.c_str(), "%f %f %f", &p.x, &p.y, &p.z) == 3) meshes.back().points.push_back(p);
    } else if (!meshes.empty() && section == kFaces) {
      std::array<uint32_t, 3> f;
      if (std::sscanf(line.c_str(), "%u %u %u", &f[0], &f[1], &f[2]) == 3) meshes.back().faces.push_back(f);
    }
  }
  return meshes;
}

std::string Lower(std::string text) {
  // The cast to unsigned char keeps negative chars out of tolower, where they would be undefined.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Every mesh lib3ds finds is an object of ours with the same points (axes swapped,
// pivot added back) and the same faces (offset to scene-wide indices).
void ExpectSameMeshes(const Scene& scene, const std::vector<DumpedMesh>& meshes) {
  // Objects and meshes are matched by position, so both must list them in the same order.
  ASSERT_EQ(scene.objectCount, meshes.size());
  for (uint32_t i = 0; i < scene.objectCount; ++i) {
    const OBJECT& object = scene.objects[i];
    const DumpedMesh& mesh = meshes[i];
    SCOPED_TRACE(mesh.name);
    // Our names are expected in lower case, whatever case lib3ds reports.
    EXPECT_EQ(object.name, Lower(mesh.name));
    ASSERT_EQ(object.endVertex - object.firstVertex, mesh.points.size());
    ASSERT_EQ(object.endFace - object.firstFace, mesh.faces.size());
    for (size_t v = 0; v < mesh.points.size(); ++v) {
      // The object's position is added back, and the file's y and z are swapped: a file point (1,
      // 2, 3) at position 0 reads as (1, 3, 2).
      const VECTOR ours = scene.vertices[object.firstVertex + v].position + object.position;
      EXPECT_NEAR(ours.x, mesh.points[v].x, 1e-4f);
      EXPECT_NEAR(ours.y, mesh.points[v].z, 1e-4f);
      EXPECT_NEAR(ours.z, mesh.points[v].y, 1e-4f);
    }
    for (size_t f = 0; f < mesh.faces.size(); ++f) {
      const FACE& face = scene.faces[object.firstFace + f];
      // The file's indices are local to its mesh; ours are offset by firstVertex.
      EXPECT_EQ(face.a, object.firstVertex + mesh.faces[f][0]);
      EXPECT_EQ(face.b, object.firstVertex + mesh.faces[f][1]);
      EXPECT_EQ(face.c, object.firstVertex + mesh.faces[f][2]);
    }
  }
}

// Two cubes, the first with four-key position and rotation tracks, plus a moving camera and target
// and one light, over frames 0 to 90.
TdsScene AnimatedScene() {
  TdsScene scene;
  scene.objects.push_back(MakeCube("Box01", {10, 0, 0}));
  scene.objects.push_back(MakeCube("Ground", {0, -5, 0}));
  TdsObject& box = scene.objects[0];
  box.positionTrack.flags = 1;
  box.positionTrack.keys = {{0, {10, 0, 0}}, {30, {10, 5, 0}}, {60, {0, 5, 10}}, {90, {10, 0, 0}}};
  box.rotationTrack.keys = {{0, 0, {0, 1, 0}},
                            {30, std::numbers::pi_v<float> / 2, {0, 1, 0}},
                            {60, 0.7f, {1, 0, 0}},
                            {90, 1.2f, {0.6f, 0, 0.8f}}};
  scene.camera.position = {0, 20, -100};
  scene.camera.target = {0, 0, 0};
  scene.camera.positionTrack.keys = {{0, {0, 20, -100}}, {45, {50, 30, -80}}, {90, {100, 20, 0}}};
  scene.camera.targetTrack.keys = {{0, {0, 0, 0}}, {90, {10, 0, 0}}};
  scene.lights.push_back(MakeLight("Omni01", {0, 100, 0}));
  scene.firstFrame = 0;
  scene.lastFrame = 90;
  return scene;
}

// Key values are compared within 1e-4, while key frames and loop mode must match exactly.
void ExpectSameTrack(const POSTRACK& a, const POSTRACK& b) {
  EXPECT_EQ(a.keyFrames, b.keyFrames);
  EXPECT_EQ(a.loopMode, b.loopMode);
  ASSERT_EQ(a.keys.size(), b.keys.size());
  for (size_t i = 0; i < a.keys.size(); ++i) {
    EXPECT_NEAR(a.keys[i].x, b.keys[i].x, 1e-4f);
    EXPECT_NEAR(a.keys[i].y, b.keys[i].y, 1e-4f);
    EXPECT_NEAR(a.keys[i].z, b.keys[i].z, 1e-4f);
  }
}

using CrossCheckTest = SceneFileTest;

TEST_F(CrossCheckTest, FilesAssimpExportsLoadAsLib3dsReadsThem) {
  if (!Installed("assimp") || !Installed("3dsdump")) GTEST_SKIP() << "assimp or 3dsdump not installed";
  const std::string obj = (dir_ / "shapes.obj").string();
  const std::string tds = (dir_ / "shapes.3ds").string();
  // A cube of six quads and a wedge of four triangles: 8 + 4 = 12 vertices, and with each quad
  // split in two, 12 + 4 = 16 faces, the counts checked below.
  std::ofstream(obj) << "o Cube\nv -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\n"
                        "v 1 1 1\nv -1 1 1\nf 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\n"
                        "f 2 3 7 6\no Wedge\nv 5 0 0\nv 6 0 0\nv 5 2 0\nv 5 0 3\nf 9 11 10\n"
                        "f 9 10 12\nf 9 12 11\nf 10 11 12\n";
  const ToolRun exported = RunTool("assimp export '" + obj + "' '" + tds + "' -f3ds");
  ASSERT_EQ(exported.status, 0) << exported.output;

  // assimp's keyframer has grouping nodes naming no object; they are read past.
  const Scene scene(tds);
  EXPECT_EQ(scene.vertexCount, 12u);
  EXPECT_EQ(scene.faceCount, 16u);
  ExpectSameMeshes(scene, DumpMeshes(tds));
}

// lib3ds reads our file, keyframer and all, and writes it again; our reader finds
// the same scene in lib3ds's file.
TEST_F(CrossCheckTest, ASceneWrittenAgainByLib3dsLoadsTheSame) {
  if (!Installed("3dsdump")) GTEST_SKIP() << "3dsdump not installed";
  const std::string ours = Store(EncodeTdsScene(AnimatedScene()), "ours.3ds");
  const std::string theirs = (dir_ / "theirs.3ds").string();
  // 3dsdump -w writes the scene it read from `ours` out to `theirs`.
  const ToolRun rewrite = RunTool("3dsdump -w '" + theirs + "' '" + ours + "'");
  ASSERT_EQ(rewrite.status, 0) << rewrite.output;

  const Scene a(ours);
  // The reader is reset between the two loads.
  ResetSceneReader();
  const Scene b(theirs);
  // b's meshes are checked against lib3ds's dump of our own file, so the rewrite must keep the
  // mesh data.
  ExpectSameMeshes(b, DumpMeshes(ours));
  EXPECT_EQ(b.firstFrame, a.firstFrame);
  EXPECT_EQ(b.lastFrame, a.lastFrame);
  ExpectSameTrack(a.cameraPositionTrack, b.cameraPositionTrack);
  ExpectSameTrack(a.cameraTargetTrack, b.cameraTargetTrack);
  // Objects are matched by index across the two loads.
  for (uint32_t i = 0; i < a.objectCount; ++i) {
    SCOPED_TRACE(a.objects[i].name);
    ExpectSameTrack(a.objects[i].positionTrack, b.objects[i].positionTrack);
    const ROTTRACK& ra = a.objects[i].rotationTrack;
    const ROTTRACK& rb = b.objects[i].rotationTrack;
    EXPECT_EQ(ra.keyFrames, rb.keyFrames);
    ASSERT_EQ(ra.keys.size(), rb.keys.size());
    // Compared as matrices: q and -q are the same orientation.
    for (size_t k = 0; k < ra.keys.size(); ++k) {
      const MATRIX ma = ToMatrix(ra.keys[k]);
      const MATRIX mb = ToMatrix(rb.keys[k]);
      // Each rotation is compared as all 16 elements of its 4x4 matrix.
      for (int e = 0; e < 16; ++e) EXPECT_NEAR(ma.m[e], mb.m[e], 1e-4f) << "key " << k << " element " << e;
    }
  }
}

TEST_F(CrossCheckTest, OtherProgramsReadWhatTheWriterWrites) {
  if (!Installed("assimp") || !Installed("3dsdump")) GTEST_SKIP() << "assimp or 3dsdump not installed";
  const TdsScene scene = AnimatedScene();
  const std::string path = Store(EncodeTdsScene(scene), "ours.3ds");

  const std::vector<DumpedMesh> meshes = DumpMeshes(path);
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_EQ(meshes[0].name, "Box01");
  // Each cube has 12 faces, so the two cubes give the 24 that assimp's info must report.
  EXPECT_EQ(meshes[1].faces.size(), 12u);
  const ToolRun nodes = RunTool("3dsdump -n -c '" + path + "'");
  EXPECT_EQ(nodes.status, 0);
  EXPECT_NE(nodes.output.find("Box01 [] (Object)"), std::string::npos) << nodes.output;
  EXPECT_NE(nodes.output.find("Camera01 (Target)"), std::string::npos) << nodes.output;

  const ToolRun info = RunTool("assimp info '" + path + "'");
  EXPECT_EQ(info.status, 0) << info.output;
  EXPECT_NE(info.output.find("Faces:              24"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Cameras:            1"), std::string::npos) << info.output;
  // "rror" matches both "Error" and "error".
  EXPECT_EQ(info.output.find("rror"), std::string::npos) << info.output;
}

}  // namespace
