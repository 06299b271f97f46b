/*
 * Encodes a TdsScene as a .3ds byte stream through ChunkWriter. Every Open starts a chunk that the
 * next unmatched Close ends, so the Open/Close nesting decides which chunk contains which. The
 * main chunk holds the version, then the editor part (mesh version, material, master scale,
 * meshes, camera, lights), then the keyframer part (header, segment, current frame, nodes). Point
 * turns model axes into file axes for every vector written. Tracks with no keys are written as one
 * key at frame 0 holding a still value.
 */
#include "scenefile/tds_writer.h"

#include <bit>
#include <string>

#include "base/fatal.h"
#include "base/file_bytes.h"
#include "scenefile/chunk_ids.h"

namespace {

constexpr uint32_t kFileVersion = 3;
constexpr uint16_t kKeyframerRevision = 5;
// Vertex, mapping, face and material lists store their counts as 16-bit values.
constexpr size_t kMaxListItems = 0xFFFF;
constexpr char kMaterialName[] = "Default";
constexpr uint32_t kSmoothingGroup = 1;
constexpr float kCameraNear = 1;
constexpr float kCameraFar = 10000;
constexpr float kFieldOfView = 45;
constexpr float kHotspot = 30;
constexpr float kFalloff = 45;
constexpr uint16_t kNodeFlags1 = 0x4000;  // what 3D Studio writes for a plain node
// Mapping coordinates are a planar projection of the file's x and y at this scale.
constexpr float kMappingScale = 1.0f / 256;

// Model (x, y, z) is the file's (x, z, y).
void Point(ChunkWriter& w, const VECTOR& v) {
  // Model (1, 2, 3) is written as file (1, 3, 2).
  w.F32(v.x);
  w.F32(v.z);
  w.F32(v.y);
}

void ColorChunk(ChunkWriter& w, uint16_t id, uint8_t r, uint8_t g, uint8_t b) {
  // The colour chunk wraps a 24-bit colour chunk; the first Close ends the inner one, the second
  // the outer.
  w.Open(id);
  w.Open(tds::kColor24);
  w.U8(r);
  w.U8(g);
  w.U8(b);
  w.Close();
  w.Close();
}

void Material(ChunkWriter& w) {
  w.Open(tds::kMaterial);
  w.Open(tds::kMaterialName);
  w.Name(kMaterialName);
  w.Close();
  ColorChunk(w, tds::kMaterialAmbient, 40, 40, 48);
  ColorChunk(w, tds::kMaterialDiffuse, 180, 180, 200);
  ColorChunk(w, tds::kMaterialSpecular, 255, 255, 255);
  w.Close();
}

// Layout: flags, two zero 32-bit words, then the key count.
void TrackHeader(ChunkWriter& w, uint16_t flags, uint32_t keyCount) {
  w.U16(flags);
  w.U32(0);  // unused
  w.U32(0);
  w.U32(keyCount);
}

void KeyHeader(ChunkWriter& w, uint32_t frame, uint16_t splineFlags) {
  w.U32(frame);
  w.U16(splineFlags);
  // One zero float follows for each bit of splineFlags inside tds::kSplineFloatBits; two such bits
  // set give 8 extra bytes.
  const int floats = std::popcount(static_cast<unsigned>(splineFlags & tds::kSplineFloatBits));
  for (int i = 0; i < floats; ++i) {
    w.F32(0);
  }
}

void NodeId(ChunkWriter& w, uint16_t id) {
  w.Open(tds::kNodeId);
  w.U16(id);
  w.Close();
}

// The ranges chunk sits inside the camera chunk, which sits inside the object block, hence three
// Closes.
void Camera(ChunkWriter& w, const TdsCamera& camera) {
  w.Open(tds::kObjectBlock);
  w.Name(camera.name);
  w.Open(tds::kCamera);
  Point(w, camera.position);
  Point(w, camera.target);
  w.F32(camera.bank);
  w.F32(camera.lens);
  w.Open(tds::kCameraRanges);
  w.F32(kCameraNear);
  w.F32(kCameraFar);
  w.Close();
  w.Close();
  w.Close();
}

// Light colour is always white; the spotlight chunk is written only for spot lights and sits
// inside the light chunk.
void Light(ChunkWriter& w, const TdsLight& light) {
  w.Open(tds::kObjectBlock);
  w.Name(light.name);
  w.Open(tds::kLight);
  Point(w, light.position);
  w.Open(tds::kColorFloat);
  w.F32(1);
  w.F32(1);
  w.F32(1);
  w.Close();
  if (light.spot) {
    w.Open(tds::kSpotlight);
    Point(w, light.spotTarget);
    w.F32(kHotspot);
    w.F32(kFalloff);
    w.Close();
  }
  w.Close();
  w.Close();
}

void Editor(ChunkWriter& w, const TdsScene& scene) {
  w.Open(tds::kEditor);
  w.Open(tds::kMeshVersion);
  w.U32(kFileVersion);
  w.Close();
  Material(w);
  w.Open(tds::kMasterScale);
  w.F32(1);
  w.Close();
  for (const TdsObject& object : scene.objects) {
    WriteMeshObjectBlock(w, object);
  }
  Camera(w, scene.camera);
  for (const TdsLight& light : scene.lights) {
    Light(w, light);
  }
  w.Close();
}

void Keyframer(ChunkWriter& w, const TdsScene& scene) {
  w.Open(tds::kKeyframer);
  w.Open(tds::kKeyframerHeader);
  w.U16(kKeyframerRevision);
  w.Name("MAXSCENE");
  w.U32(scene.lastFrame);
  w.Close();
  w.Open(tds::kSegment);
  w.U32(scene.firstFrame);
  w.U32(scene.lastFrame);
  w.Close();
  w.Open(tds::kCurrentFrame);
  w.U32(scene.firstFrame);
  w.Close();

  // Ids follow write order: with three objects, meshes get 0 to 2, the camera 3, its target 4,
  // then omni lights and spot pairs.
  uint16_t nodeId = 0;
  for (const TdsObject& object : scene.objects) {
    w.Open(tds::kMeshNode);
    NodeId(w, nodeId++);
    WriteNodeHeader(w, object.name, object.parent);
    w.Open(tds::kPivot);
    // The pivot chunk is left at the origin; the object's pivot goes into its position track
    // instead.
    Point(w, {});
    w.Close();
    WritePositionTrack(w, object.positionTrack, object.pivot);
    WriteRotationTrack(w, object.rotationTrack);
    // Scale is one key holding three 1s.
    WriteStillTrack(w, tds::kScaleTrack, 3, 1);
    w.Close();
  }

  const TdsCamera& camera = scene.camera;
  w.Open(tds::kCameraNode);
  NodeId(w, nodeId++);
  WriteNodeHeader(w, camera.name, -1);
  WritePositionTrack(w, camera.positionTrack, camera.position);
  WriteStillTrack(w, tds::kFovTrack, 1, kFieldOfView);
  WriteStillTrack(w, tds::kRollTrack, 1, camera.bank);
  w.Close();
  w.Open(tds::kTargetNode);
  NodeId(w, nodeId++);
  WriteNodeHeader(w, camera.name, -1);
  WritePositionTrack(w, camera.targetTrack, camera.target);
  w.Close();

  // Spot nodes set no node kind of their own: they go after an omni node, never
  // straight after the camera target, whose track they would replace.
  bool omniWritten = false;
  for (const TdsLight& light : scene.lights) {
    if (light.spot) {
      continue;
    }
    w.Open(tds::kOmniNode);
    NodeId(w, nodeId++);
    WriteNodeHeader(w, light.name, -1);
    // Lights carry no track of their own, so each gets one key at its position.
    WritePositionTrack(w, {}, light.position);
    WriteStillTrack(w, tds::kColorTrack, 3, 1);
    w.Close();
    omniWritten = true;
  }
  for (const TdsLight& light : scene.lights) {
    // When every light is a spot, none of them gets a keyframer node; only their editor blocks are
    // written.
    if (!light.spot || !omniWritten) {
      continue;
    }
    w.Open(tds::kSpotNode);
    NodeId(w, nodeId++);
    WriteNodeHeader(w, light.name, -1);
    WritePositionTrack(w, {}, light.position);
    WriteStillTrack(w, tds::kHotspotTrack, 1, kHotspot);
    WriteStillTrack(w, tds::kFalloffTrack, 1, kFalloff);
    WriteStillTrack(w, tds::kRollTrack, 1, 0);
    w.Close();
    w.Open(tds::kSpotTargetNode);
    NodeId(w, nodeId++);
    WriteNodeHeader(w, light.name, -1);
    WritePositionTrack(w, {}, light.spotTarget);
    w.Close();
  }
  w.Close();
}

}  // namespace

void WriteMeshObjectBlock(ChunkWriter& w, const TdsObject& object) {
  // Checked before the block is opened, so the 16-bit count casts below never truncate.
  if (object.vertices.size() > kMaxListItems || object.faces.size() > kMaxListItems) {
    Fatal(" cannot write object " + object.name + ": more than 65535 vertices or faces");
  }
  w.Open(tds::kObjectBlock);
  w.Name(object.name);
  w.Open(tds::kTriangularMesh);

  w.Open(tds::kVertexList);
  w.U16(static_cast<uint16_t>(object.vertices.size()));
  for (const VECTOR& v : object.vertices) {
    Point(w, v);
  }
  w.Close();

  w.Open(tds::kMappingList);
  w.U16(static_cast<uint16_t>(object.vertices.size()));
  for (const VECTOR& v : object.vertices) {
    // A vertex with x 512 and z 128 gets mapping (2, 0.5).
    w.F32(v.x * kMappingScale);
    w.F32(v.z * kMappingScale);
  }
  w.Close();

  w.Open(tds::kLocalCoordinates);
  // After Point's swap these three rows come out in the file as the axes (1,0,0), (0,1,0),
  // (0,0,1).
  Point(w, {1, 0, 0});
  Point(w, {0, 0, 1});  // the file's y axis is the model's z
  Point(w, {0, 1, 0});
  Point(w, object.pivot);
  w.Close();

  w.Open(tds::kFaceList);
  // The material and smoothing chunks are written inside the face list chunk, after the faces; its
  // Close is the one after the smoothing groups.
  w.U16(static_cast<uint16_t>(object.faces.size()));
  for (const TdsFace& face : object.faces) {
    w.U16(face.a);
    w.U16(face.b);
    w.U16(face.c);
    w.U16(face.flags);
  }
  w.Open(tds::kFaceMaterial);
  w.Name(kMaterialName);
  // Every face index from 0 to count-1 is listed, so all faces use the single default material.
  w.U16(static_cast<uint16_t>(object.faces.size()));
  for (size_t i = 0; i < object.faces.size(); ++i) {
    w.U16(static_cast<uint16_t>(i));
  }
  w.Close();
  w.Open(tds::kSmoothingGroups);
  // One 32-bit group mask per face, all group 1, with no count in front.
  for (size_t i = 0; i < object.faces.size(); ++i) {
    w.U32(kSmoothingGroup);
  }
  w.Close();
  w.Close();

  // These close the mesh chunk, then the object block.
  w.Close();
  w.Close();
}

void WriteNodeHeader(ChunkWriter& w, std::string_view name, int16_t parent) {
  w.Open(tds::kNodeHeader);
  w.Name(name);
  w.U16(kNodeFlags1);
  w.U16(0);
  // A parent of -1 is written as 0xFFFF.
  w.U16(static_cast<uint16_t>(parent));
  w.Close();
}

void WritePositionTrack(ChunkWriter& w, const TdsPositionTrack& track, const VECTOR& still) {
  w.Open(tds::kPositionTrack);
  // The track's flags, and so its loop mode, are written even when the key is the still one.
  if (track.keys.empty()) {
    TrackHeader(w, track.flags, 1);
    KeyHeader(w, 0, 0);
    Point(w, still);
  } else {
    TrackHeader(w, track.flags, static_cast<uint32_t>(track.keys.size()));
    for (const TdsPositionKey& key : track.keys) {
      KeyHeader(w, key.frame, key.splineFlags);
      Point(w, key.value);
    }
  }
  w.Close();
}

void WriteRotationTrack(ChunkWriter& w, const TdsRotationTrack& track) {
  w.Open(tds::kRotationTrack);
  if (track.keys.empty()) {
    TrackHeader(w, track.flags, 1);
    KeyHeader(w, 0, 0);
    w.F32(0);
    // No turn: angle 0 about the model's y axis, the file's z.
    Point(w, {0, 1, 0});
  } else {
    TrackHeader(w, track.flags, static_cast<uint32_t>(track.keys.size()));
    for (const TdsRotationKey& key : track.keys) {
      KeyHeader(w, key.frame, key.splineFlags);
      w.F32(key.angle);
      Point(w, key.axis);
    }
  }
  w.Close();
}

void WriteStillTrack(ChunkWriter& w, uint16_t id, int floats, float value) {
  w.Open(id);
  // Flags 0 give these tracks loop mode 0.
  TrackHeader(w, 0, 1);
  KeyHeader(w, 0, 0);
  for (int i = 0; i < floats; ++i) {
    w.F32(value);
  }
  w.Close();
}

// Version first, then the editor, then the keyframer, all inside one main chunk.
std::vector<uint8_t> EncodeTdsScene(const TdsScene& scene) {
  ChunkWriter w;
  w.Open(tds::kMain);
  w.Open(tds::kVersion);
  w.U32(kFileVersion);
  w.Close();
  Editor(w, scene);
  Keyframer(w, scene);
  w.Close();
  return w.Bytes();
}

bool WriteTdsScene(const std::filesystem::path& path, const TdsScene& scene) {
  return WriteFileBytes(path, EncodeTdsScene(scene));
}
