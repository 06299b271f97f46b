/*
 * Gives each scene-file test a reader reset to its start state and a temporary folder of its own,
 * named by process id, suite and test, which TearDown removes again. Store writes bytes into that
 * folder. LoadError turns a loader's fatal exit, which the fixture's capture throws as FatalError,
 * into its message. The free helpers build cube meshes, lights and whole files whose keyframer the
 * caller writes.
 */
#include "scene_fixture.h"

#include "base/file_bytes.h"
#include "scenefile/chunk_ids.h"

void SceneFileTest::SetUp() {
  ResetSceneReader();
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string unique = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterised test names contain '/', which would otherwise give nested folders instead of one
  // folder per test.
  for (char& c : unique) {
    if (c == '/') c = '_';
  }
  // The process level keeps test programs running at the same time apart, for example
  // scenefile_tests_<pid>/Suite.Test.
  dir_ = std::filesystem::temp_directory_path() / ("scenefile_tests_" + std::to_string(getpid())) / unique;
  std::filesystem::create_directories(dir_);
}

void SceneFileTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  // While other tests' folders remain, this remove fails and the error is swallowed.
  std::filesystem::remove(dir_.parent_path(), ignored);  // the last test's leaves it empty
}

std::string SceneFileTest::Store(const std::vector<uint8_t>& bytes, std::string_view name) {
  const std::filesystem::path path = dir_ / std::string(name);
  EXPECT_TRUE(WriteFileBytes(path, bytes));
  return path.string();
}

std::string SceneFileTest::LoadError(const std::vector<uint8_t>& bytes) {
  try {
    Scene scene = Load(bytes);
  } catch (const FatalError& exit) {
    return exit.message;
  }
  // Reached only when Load returned, so no fatal exit happened.
  ADD_FAILURE() << "the file loaded";
  return {};
}

TdsObject MakeCube(std::string name, VECTOR centre) {
  TdsObject cube;
  cube.name = std::move(name);
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick -1 or +1 on x, y and z; i = 5 (binary 101) gives centre + (1, -1,
    // 1).
    cube.vertices.push_back({centre.x + (i & 1 ? 1.f : -1.f), centre.y + (i & 2 ? 1.f : -1.f),
                             centre.z + (i & 4 ? 1.f : -1.f)});
  }
  // Two triangles per side, counter-clockwise seen from outside.
  const uint16_t quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    // Quad {0, 2, 3, 1} becomes triangles (0, 2, 3) and (0, 3, 1), keeping the quad's winding.
    cube.faces.push_back({q[0], q[1], q[2], 0});
    cube.faces.push_back({q[0], q[2], q[3], 0});
  }
  cube.pivot = centre;
  return cube;
}

TdsLight MakeLight(std::string name, VECTOR position, bool spot) {
  TdsLight light;
  light.name = std::move(name);
  light.position = position;
  light.spot = spot;
  return light;
}

std::vector<uint8_t> FileWithKeyframer(const std::vector<TdsObject>& objects,
                                       const std::function<void(ChunkWriter&)>& keyframer) {
  ChunkWriter w;
  w.Open(tds::kMain);
  w.Open(tds::kEditor);
  for (const TdsObject& object : objects) {
    WriteMeshObjectBlock(w, object);
  }
  // The editor chunk closes before the keyframer opens, so both sit side by side inside main; the
  // last Close ends main and must come before Bytes.
  w.Close();
  w.Open(tds::kKeyframer);
  keyframer(w);
  w.Close();
  w.Close();
  return w.Bytes();
}
