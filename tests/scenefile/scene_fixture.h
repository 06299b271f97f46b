// scene_fixture.h - loading hand-made .3ds bytes in tests.
//
// Failures of the loader go through a fatal handler that throws (support/fatal_capture.h),
// so a test sees the message; every test starts with a fresh reader state.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "scenefile/scene.h"
#include "scenefile/tds_writer.h"
#include "support/fatal_capture.h"

inline constexpr char kMemoryName[] = "data\\3ds\\test.3ds";

class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the bytes to a file of this test's own and returns its path.
  std::string Store(const std::vector<uint8_t>& bytes, std::string_view name = "scene.3ds");
  // Loads from memory, naming the file kMemoryName in messages.
  Scene Load(const std::vector<uint8_t>& bytes) { return Scene(kMemoryName, bytes); }
  Scene Load(const TdsScene& scene) { return Load(EncodeTdsScene(scene)); }
  // The fatal message of loading the bytes; fails the test if they load.
  std::string LoadError(const std::vector<uint8_t>& bytes);

  std::filesystem::path dir_;

 private:
  FatalCapture fatalCapture_;
};

// A cube of side 2 around `centre`, 8 vertices and 12 faces wound outwards.
TdsObject MakeCube(std::string name, VECTOR centre = {});
TdsLight MakeLight(std::string name, VECTOR position, bool spot = false);

// A file holding the objects' meshes, then a keyframer made by `keyframer` (which
// writes the nodes; the keyframer chunk itself is opened and closed here).
std::vector<uint8_t> FileWithKeyframer(const std::vector<TdsObject>& objects,
                                       const std::function<void(ChunkWriter&)>& keyframer);
