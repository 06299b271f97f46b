// tds_reader.h - inside the .3ds reader: the chunk walker, its tables, the handlers.
//
// Not for use outside scenefile/. One load runs at a time: the walker and the
// handlers share the reader state below. The whole file is held in memory; every read
// is checked against the end of the chunk being handled, so a broken file ends the
// program through FileError (message naming the file, exit status 255) instead of
// reading outside it.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenefile/scene.h"

struct ChunkRow {
  uint16_t id;
  const char* name;  // for people reading the table; the walker does not use it
  void (*handler)();
};
// A table ends with a row whose id is 0; that row is never matched.
using ChunkTable = const ChunkRow*;

extern const ChunkRow kCountingTable[];
extern const ChunkRow kLoadingTable[];

// Deepest chunk nesting the walker follows; real files nest about six deep.
constexpr int kMaxChunkDepth = 32;
// Object and node names are read into buffers of this size, zero byte included.
constexpr size_t kNameBufferSize = 256;

struct SceneReader {
  std::string path;  // as the show wrote it, for messages
  std::vector<uint8_t> bytes;
  size_t position = 0;
  size_t chunkEnd = 0;  // end of the chunk whose data is being read
  Scene* scene = nullptr;
  ChunkTable table = nullptr;
  uint16_t openIds[kMaxChunkDepth] = {};  // ids of the chunks the walker is inside
  int depth = 0;
  std::string objectName;  // name of the object block being read, lower case
  std::optional<uint32_t> currentObject;  // target of a mesh node's tracks, this file only
};

extern SceneReader sceneReader;
// 1 mesh, 2 camera, 4 camera target, 8 omni light; carries over between files.
extern uint32_t nodeKind;

void WalkChunks(size_t end);

// Ends the program: " file format error <path> (<what>)".
[[noreturn]] void FileError(std::string_view what);

// Id of the chunk `levels` above the one being handled (1: its parent); 0 at the top.
uint16_t EnclosingChunk(int levels);

// Reads bounded by the end of the chunk being handled.
uint16_t ReadU16();
uint32_t ReadU32();
float ReadFloat();
float ReadFiniteFloat();  // values the scene keeps: NaN or infinity is bad input
VECTOR ReadPoint();       // three finite floats, file (x, y, z) to model (x, z, y)
std::string ReadName();   // zero-terminated, at most 255 characters, lower-cased
void Skip(uint64_t count);
uint64_t BytesLeft();
// The next `count` bytes of the chunk, checked once, for lists decoded item by item.
const uint8_t* Take(uint64_t count);

constexpr uint64_t kPointBytes = 12;
VECTOR DecodePoint(const uint8_t* p);  // ReadPoint on bytes already taken

inline uint16_t LoadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline float FloatFromBits(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
inline float LoadFloat(const uint8_t* p) {
  return FloatFromBits(static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16) | static_cast<uint32_t>(p[3]) << 24);
}

// Mesh part of the file.
void CountObjectBlock();
void CountMesh();
void CountVertexList();
void CountFaceList();
void ObjectBlock();
void TriangularMesh();
void VertexList();
void FaceList();
void ObjectMaterial();
void MappingList();
void LocalCoordinates();
void CameraChunk();

// Keyframer part.
void MeshNode();
void CameraNode();
void TargetNode();
void OmniNode();
void KeyframerSegment();
void NodeHeader();
void PositionTrack();
void RotationTrack();
void DroppedTrack();
void HideTrack();
