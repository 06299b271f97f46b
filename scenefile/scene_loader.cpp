// Scene(path): the two passes over a .3ds file and what follows them.
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>

#include "base/asset_file.h"
#include "base/fatal.h"
#include "base/file_bytes.h"
#include "scenefile/chunk_ids.h"
#include "scenefile/tds_reader.h"

// The counting pass reads only the mesh path, to size the arrays. Rows without a handler (main,
// editor) are descended into without reading their data, and every other chunk is skipped whole.
// Both tables end with the id-0 row that FindRow stops at.
const ChunkRow kCountingTable[] = {
    {tds::kMain, "main", nullptr},
    {tds::kEditor, " 3d editor", nullptr},
    {tds::kObjectBlock, "  object block", CountObjectBlock},
    {tds::kTriangularMesh, "  triangular mesh", CountMesh},
    {tds::kVertexList, "   vertex list", CountVertexList},
    {tds::kFaceList, "   face list", CountFaceList},
    {0, "", nullptr},
};

// The loading pass has the same mesh rows with storing handlers, plus materials, mapping, local
// axes, camera and the keyframer; the mesh, camera, target and omni node rows set nodeKind for the
// header and tracks walked under them.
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
  const AssetFile file = OpenAssetFile(path);
  if (!file) {
    Fatal(" file open error error " + std::string(path));
  }
  sceneReader.bytes.clear();
  if (!ReadFileBytes(file.get(), sceneReader.bytes)) {
    FileError("the file cannot be read");
  }
}

void RunPass(ChunkTable table) {
  sceneReader.table = table;
  // Each pass walks the whole file from byte 0 with fresh bounds, depth and object name, so both
  // passes meet the same chunks.
  sceneReader.position = 0;
  sceneReader.chunkEnd = 0;
  sceneReader.depth = 0;
  sceneReader.objectName.clear();
  WalkChunks(sceneReader.bytes.size());
}

void Load(Scene& scene) {
  sceneReader.scene = &scene;
  sceneReader.currentObject.reset();  // a file's tracks never reach another scene
  // These are zeroed so that a file without a camera chunk leaves the camera at the origin.
  scene.cameraPosition = {};
  scene.cameraTarget = {};
  // The first two bytes, read little-endian, must be the main chunk id, and a file under 6 bytes
  // is rejected before they are read.
  if (sceneReader.bytes.size() < tds::kChunkHeaderSize ||
      (sceneReader.bytes[0] | sceneReader.bytes[1] << 8) != tds::kMain) {
    FileError("not a 3ds scene file");
  }

  scene.vertexCount = scene.faceCount = scene.objectCount = 0;
  RunPass(kCountingTable);

  // Every array is allocated once, at its final size, before anything is stored.
  scene.vertices.assign(scene.vertexCount, VERTEX());
  scene.faces.assign(scene.faceCount, FACE());
  scene.objects.assign(scene.objectCount, OBJECT());

  // The counts are kept and then zeroed because the loading handlers use them as fill cursors:
  // TriangularMesh takes objects[objectCount++], and the lists append at vertexCount and
  // faceCount.
  const uint32_t counted[] = {scene.vertexCount, scene.faceCount, scene.objectCount};
  scene.vertexCount = scene.faceCount = scene.objectCount = 0;
  RunPass(kLoadingTable);
  // The loading handlers stop on any overrun, so this catches a loading pass that found fewer
  // items than the counting pass.
  if (scene.vertexCount != counted[0] || scene.faceCount != counted[1] || scene.objectCount != counted[2]) {
    FileError("the mesh data changed between the two passes");
  }

  // The file's bytes are released once both passes are done.
  sceneReader.bytes = {};
  sceneReader.scene = nullptr;
  scene.focalLength = kFocalLength;
  // Normals are computed before the pivot is subtracted, and that translation leaves them
  // unchanged.
  for (OBJECT& object : scene.objects) {
    ComputeNormals(scene, object);
    for (uint32_t i = object.firstVertex; i < object.endVertex; ++i) {
      VECTOR& position = scene.vertices[i].position;
      position -= object.position;
      // Vertex and pivot are finite, but their difference can still overflow.
      if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        FileError("a vertex lies too far from its object's pivot");
      }
    }
    object.colour = kNoColour;
  }
}

}  // namespace

// Arrays are sized from counts the file's own length bounds, so running out of memory
// is the machine's failure, not the file's: it ends the program without a message.
Scene::Scene(std::string_view path) try {
  // The path is set before reading so that every error message names this file.
  sceneReader.path = path;
  ReadWholeFile(path);
  Load(*this);
} catch (const std::bad_alloc&) {
  FatalSilent();
}

Scene::Scene(std::string_view name, std::vector<uint8_t> bytes) try {
  sceneReader.path = name;
  // The bytes are moved in and the file read is skipped; the format checks in Load stay the same.
  sceneReader.bytes = std::move(bytes);
  Load(*this);
} catch (const std::bad_alloc&) {
  FatalSilent();
}

void ResetSceneReader() {
  // Clears what the node handlers leave between loads; Load resets currentObject itself but never
  // nodeKind.
  nodeKind = 0;
  sceneReader.currentObject.reset();
}
