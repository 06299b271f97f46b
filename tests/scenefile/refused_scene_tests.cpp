// Inputs the fuzzer and reviews of the reader turned up, kept as files.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "scene_fixture.h"

namespace {

std::vector<uint8_t> Fixture(const std::string& name) {
  std::ifstream in(std::string(SHOW_TEST_FIXTURES) + "/scenefile/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using RefusedSceneTest = SceneFileTest;

// One triangle at x = 3e38 around a pivot at x = -3e38: both finite, but the vertex
// relative to its pivot is not, and the renderer would turn it into an integer.
TEST_F(RefusedSceneTest, AVertexWhoseOffsetFromItsPivotOverflowsIsRefused) {
  EXPECT_EQ(LoadError(Fixture("vertex_far_from_pivot.3ds")),
            " file format error data\\3ds\\test.3ds (a vertex lies too far from its object's pivot)");
}

// A folder or a device opens like a file but has no size to read: a folder made the
// reader reserve a bogus size and end without a word, a device made it read forever,
// and opening a named pipe waited for a writer forever.
TEST_F(RefusedSceneTest, OnlyAPlainFileIsReadAsAScene) {
  const std::filesystem::path folder = dir_ / "folder.3ds", pipe = dir_ / "pipe.3ds";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& path : {folder.string(), std::string("/dev/zero"), pipe.string()}) {
    std::string message;
    try {
      Scene scene(path);
    } catch (const FatalError& exit) {
      message = exit.message;
    }
    EXPECT_EQ(message, " file open error error " + path);
  }
}

}  // namespace
