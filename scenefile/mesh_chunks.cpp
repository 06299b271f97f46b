// Handlers of the mesh part of a .3ds file, for both passes.
//
// A mesh OBJECT is made for exactly the object blocks that hold a triangular mesh,
// and only along the path main / editor / object block / mesh, in both passes, so
// the counting pass and the loading pass always agree on what they find. Files from
// other programs name their lights "Light01" and sometimes a mesh "camera"; this
// reads them as they are meant.
#include "scenefile/chunk_ids.h"
#include "scenefile/tds_reader.h"

namespace {

constexpr uint64_t kVertexBytes = 12;  // x, y, z floats
constexpr uint64_t kFaceBytes = 8;     // a, b, c, flags as 16-bit values
constexpr uint64_t kMappingBytes = 8;  // u, v floats
constexpr uint64_t kAxisBytes = 36;    // three axes of three floats

void RequireObjectBlockPath() {
  if (EnclosingChunk(1) != tds::kEditor || EnclosingChunk(2) != tds::kMain ||
      EnclosingChunk(3) != 0) {
    FileError("an object block outside the editor section");
  }
}

void RequireMeshParent() {
  if (EnclosingChunk(1) != tds::kTriangularMesh) {
    FileError("mesh data outside an object block");
  }
}

void RequireObjectParent() {
  if (EnclosingChunk(1) != tds::kObjectBlock) {
    FileError("mesh data outside an object block");
  }
}

// Reads a list's 16-bit count and checks that its items fit in the chunk.
uint32_t ReadListCount(uint64_t itemBytes) {
  const uint32_t count = ReadU16();
  if (BytesLeft() < count * itemBytes) {
    FileError("a list runs past the end of its chunk");
  }
  return count;
}

OBJECT& CurrentObject() { return sceneReader.scene->objects[sceneReader.scene->objectCount - 1]; }

}  // namespace

void CountObjectBlock() {
  RequireObjectBlockPath();
  ReadName();
}

void CountMesh() {
  RequireObjectParent();
  ++sceneReader.scene->objectCount;
}

void CountVertexList() {
  RequireMeshParent();
  const uint32_t count = ReadListCount(kVertexBytes);
  Skip(count * kVertexBytes);
  sceneReader.scene->vertexCount += count;
}

void CountFaceList() {
  RequireMeshParent();
  const uint32_t count = ReadListCount(kFaceBytes);
  Skip(count * kFaceBytes);
  sceneReader.scene->faceCount += count;
}

void ObjectBlock() {
  RequireObjectBlockPath();
  sceneReader.objectName = ReadName();
}

void TriangularMesh() {
  RequireObjectParent();
  Scene& scene = *sceneReader.scene;
  if (scene.objectCount == scene.objects.size()) {
    FileError("more objects than the counting pass found");
  }
  OBJECT& object = scene.objects[scene.objectCount++];
  object.name = sceneReader.objectName;
  object.flags = 0;
  // An object without lists keeps empty ranges in the right place.
  object.firstVertex = object.endVertex = scene.vertexCount;
  object.firstFace = object.endFace = scene.faceCount;
}

void VertexList() {
  RequireMeshParent();
  Scene& scene = *sceneReader.scene;
  // The object's faces index the list they followed; a later list would take their
  // vertices away from under them.
  if (CurrentObject().endFace != CurrentObject().firstFace) FileError("a vertex list after its object's faces");
  const uint32_t count = ReadListCount(kVertexBytes);
  if (count > scene.vertices.size() - scene.vertexCount) {
    FileError("more vertices than the counting pass found");
  }
  VERTEX* vertex = scene.vertices.data() + scene.vertexCount;
  const uint8_t* data = Take(count * kVertexBytes);
  for (uint32_t i = 0; i < count; ++i, data += kVertexBytes) {
    vertex[i].position = DecodePoint(data);
  }
  scene.vertexCount += count;
  OBJECT& object = CurrentObject();
  object.firstVertex = scene.vertexCount - count;
  object.endVertex = scene.vertexCount;
}

void FaceList() {
  RequireMeshParent();
  Scene& scene = *sceneReader.scene;
  const uint32_t count = ReadListCount(kFaceBytes);
  if (count > scene.faces.size() - scene.faceCount) {
    FileError("more faces than the counting pass found");
  }
  OBJECT& object = CurrentObject();
  const uint32_t objectVertices = object.endVertex - object.firstVertex;
  FACE* face = scene.faces.data() + scene.faceCount;
  const uint8_t* data = Take(count * kFaceBytes);
  for (uint32_t i = 0; i < count; ++i, data += kFaceBytes) {
    const uint32_t a = LoadU16(data);
    const uint32_t b = LoadU16(data + 2);
    const uint32_t c = LoadU16(data + 4);
    if (a >= objectVertices || b >= objectVertices || c >= objectVertices) {
      FileError("a face index beyond its object's vertices");
    }
    face[i] = {object.firstVertex + a, object.firstVertex + b, object.firstVertex + c, LoadU16(data + 6)};
  }
  scene.faceCount += count;
  object.firstFace = scene.faceCount - count;
  object.endFace = scene.faceCount;
}

void ObjectMaterial() {
  ReadName();
  const uint32_t count = ReadU16();
  Skip(count * 2ull);
}

void MappingList() { Skip(ReadListCount(kMappingBytes) * kMappingBytes); }

void LocalCoordinates() {
  RequireMeshParent();
  Skip(kAxisBytes);
  OBJECT& object = CurrentObject();
  object.position = ReadPoint();
  object.rotation = MATRIX();
}

void CameraChunk() {
  Scene& scene = *sceneReader.scene;
  scene.cameraPosition = ReadPoint();
  scene.cameraTarget = ReadPoint();
  ReadFloat();  // bank angle
  ReadFloat();  // lens: the projection scale is fixed at 400
}
