// Scene(path): the two passes over a .3ds file and what follows them.
#include <cstdio>
#include <memory>

#include "platform/asset_path.h"
#include "platform/fatal.h"
#include "scenefile/chunk_ids.h"
#include "scenefile/tds_reader.h"

const ChunkRow kCountingTable[] = {
    {tds::kMain, "main", nullptr},
    {tds::kEditor, " 3d editor", nullptr},
    {tds::kObjectBlock, "  object block", CountObjectBlock},
    {tds::kTriangularMesh, "  triangular mesh", CountMesh},
    {tds::kVertexList, "   vertex list", CountVertexList},
    {tds::kFaceList, "   face list", CountFaceList},
    {0, "", nullptr},
};

const ChunkRow kLoadingTable[] = {
    {tds::kMain, "main", nullptr},
    {tds::kEditor, " 3d editor", nullptr},
    {tds::kObjectBlock, "  object block", ObjectBlock},
    {tds::kTriangularMesh, "  triangular mesh", TriangularMesh},
    {tds::kVertexList, "   vertex list", VertexList},
    {tds::kFaceList, "   face list", FaceList},
    {tds::kFaceMaterial, "   object material", ObjectMaterial},
    {tds::kMappingList, "   mapping list", MappingList},
    {tds::kLocalCoordinates, "   local coordinate system", LocalCoordinates},
    {tds::kCamera, "  camera", CameraChunk},
    {tds::kKeyframer, " keyframer", nullptr},
    {tds::kAmbientNode, "  ambient information block", nullptr},
    {tds::kMeshNode, "  mesh information block", MeshNode},
    {tds::kCameraNode, "  camera information block", CameraNode},
    {tds::kTargetNode, "  camera target information block", TargetNode},
    {tds::kOmniNode, "  omnilight information block", OmniNode},
    {tds::kSpotTargetNode, "  spotlight target information block", nullptr},
    {tds::kSpotNode, "  spotlite information block", nullptr},
    {tds::kSegment, "  frames", KeyframerSegment},
    {tds::kNodeHeader, "  keyframerobject", NodeHeader},
    {tds::kPositionTrack, "  positiontrack", PositionTrack},
    {tds::kRotationTrack, "  rotationtrack", RotationTrack},
    {tds::kScaleTrack, "  scaletrack", DroppedTrack},
    {tds::kFovTrack, "  fovtrack", DroppedTrack},
    {tds::kRollTrack, "  rolltrack", DroppedTrack},
    {tds::kColorTrack, "  colortrack", DroppedTrack},
    {tds::kMorphTrack, "  morphtrack", DroppedTrack},
    {tds::kHotspotTrack, "  hotspottrack", DroppedTrack},
    {tds::kFalloffTrack, "  falloftrack", DroppedTrack},
    {tds::kHideTrack, "  hidetrack", HideTrack},
    {0, "", nullptr},
};

namespace {

constexpr float kFocalLength = 400.0f;

void ReadWholeFile(std::string_view path) {
  using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
  File file(std::fopen(ResolveAssetPath(path).string().c_str(), "rb"), &std::fclose);
  if (!file) {
    Fatal(" file open error error " + std::string(path));
  }
  reader.bytes.clear();
  uint8_t block[1 << 16];
  for (;;) {
    const size_t got = std::fread(block, 1, sizeof block, file.get());
    reader.bytes.insert(reader.bytes.end(), block, block + got);
    if (got < sizeof block) {
      break;
    }
  }
  if (std::ferror(file.get())) {
    FileError("the file cannot be read");
  }
}

void RunPass(ChunkTable table) {
  reader.table = table;
  reader.position = 0;
  reader.chunkEnd = 0;
  reader.depth = 0;
  reader.objectName.clear();
  WalkChunks(reader.bytes.size());
}

}  // namespace

Scene::Scene(std::string_view path) {
  reader.scene = this;
  reader.path = path;
  reader.currentObject.reset();  // a file's tracks never reach another scene
  cameraPosition = {};
  cameraTarget = {};
  ReadWholeFile(path);
  if (reader.bytes.size() < tds::kChunkHeaderSize ||
      (reader.bytes[0] | reader.bytes[1] << 8) != tds::kMain) {
    FileError("not a 3ds scene file");
  }

  vertexCount = faceCount = objectCount = 0;
  RunPass(kCountingTable);

  // Every array is allocated once, at its final size, before anything is stored.
  vertices.assign(vertexCount, VERTEX());
  faces.assign(faceCount, FACE());
  objects.assign(objectCount, OBJECT());

  const uint32_t counted[] = {vertexCount, faceCount, objectCount};
  vertexCount = faceCount = objectCount = 0;
  RunPass(kLoadingTable);
  if (vertexCount != counted[0] || faceCount != counted[1] || objectCount != counted[2]) {
    FileError("the mesh data changed between the two passes");
  }

  reader.bytes = {};
  reader.scene = nullptr;
  focalLength = kFocalLength;
  for (OBJECT& object : objects) {
    ComputeNormals(*this, object);
    for (uint32_t i = object.firstVertex; i < object.endVertex; ++i) {
      vertices[i].position -= object.position;
    }
    object.colour = kNoColour;
  }
}

void ResetSceneReader() {
  nodeKind = 0;
  reader.currentObject.reset();
}
