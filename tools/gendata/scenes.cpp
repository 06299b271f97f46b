/*
 * Exports each of the nine scene descriptions as a .3ds file in the data folder's 3ds subfolder.
 * Files are numbered scene1 to scene9 in array order, and the tool stops at the first file it
 * cannot write.
 */
#include <array>
#include <string>

#include "base/fatal.h"
#include "base/file_bytes.h"
#include "scenefile/chunk_writer.h"
#include "tools/gendata/gendata.h"
#include "tools/gendata/scene_description.h"

void WriteScenes(const std::filesystem::path& dataDir) {
  using namespace scenegen;
  using Maker = SceneDescription (*)();
  constexpr std::array<Maker, 9> kScenes = {MakeKnotScene,      MakeBlobScene,    MakeOrreryScene,
                                            MakeTowerScene,     MakeVillageScene, MakeSculptureScene,
                                            MakeCushionScene,   MakeSpireScene,   MakeRingScene};
  const std::filesystem::path folder = dataDir / "3ds";
  std::error_code error;
  // The error code is not examined; if the folder is still missing, the first write below fails
  // and Fatal reports it.
  std::filesystem::create_directories(folder, error);
  for (size_t i = 0; i < kScenes.size(); ++i) {
    const std::filesystem::path path = folder / ("scene" + std::to_string(i + 1) + ".3ds");
    if (!WriteFileBytes(path, ExportScene(kScenes[i]()))) Fatal(" gendata: cannot write " + path.string());
  }
}
