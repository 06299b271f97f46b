// Handlers of the keyframer part of a .3ds file (loading pass only).
//
// The node rows set nodeKind; a node's header then names what its tracks animate.
// Of all tracks only the position tracks of meshes, cameras and camera targets and
// the rotation tracks of meshes are kept; everything else is read past. A mesh node
// naming no loaded object (grouping and dummy nodes from other programs) has its
// tracks dropped like a light's.
#include <bit>

#include "scenefile/chunk_ids.h"
#include "scenefile/tds_reader.h"

namespace {

constexpr uint32_t kKindMesh = 1;
constexpr uint32_t kKindCamera = 2;
constexpr uint32_t kKindTarget = 4;
constexpr uint32_t kKindOmni = 8;

constexpr uint64_t kTrackUnusedBytes = 8;
constexpr uint64_t kKeyHeaderBytes = 6;  // frame number and spline flags
constexpr uint64_t kFloatBytes = 4;

struct TrackHeader {
  uint8_t loopMode;
  uint32_t keyCount;
};

// Reads the track header and checks that keys of at least `minKeyBytes` each fit in
// the chunk, so a wild key count can never make the reader allocate without bound.
TrackHeader ReadTrackHeader(uint64_t minKeyBytes) {
  const uint16_t flags = ReadU16();
  Skip(kTrackUnusedBytes);
  const uint32_t keyCount = ReadU32();
  if (BytesLeft() / minKeyBytes < keyCount) {
    FileError("a track's keys run past the end of its chunk");
  }
  return {static_cast<uint8_t>(flags & tds::kTrackLoopMask), keyCount};
}

// Frame number and spline flags, then the floats the flags announce.
uint32_t ReadKeyHeader() {
  const uint32_t frame = ReadU32();
  const uint16_t spline = ReadU16();
  Skip(std::popcount(static_cast<unsigned>(spline & tds::kSplineFloatBits)) * kFloatBytes);
  return frame;
}

template <typename Key>
void StartTrack(KeyTrack<Key>& track, const TrackHeader& header) {
  track.frame = 0;
  track.step = 1;
  track.loopMode = header.loopMode;
  track.keyCount = header.keyCount;
  track.keyFrames.assign(header.keyCount, 0);
  track.keys.assign(header.keyCount, Key());
}

OBJECT* CurrentObject() {
  return sceneReader.currentObject ? &sceneReader.scene->objects[*sceneReader.currentObject] : nullptr;
}

}  // namespace

void MeshNode() { nodeKind = kKindMesh; }
void CameraNode() { nodeKind = kKindCamera; }
void TargetNode() { nodeKind = kKindTarget; }
void OmniNode() { nodeKind = kKindOmni; }

void KeyframerSegment() {
  sceneReader.scene->firstFrame = ReadU32();
  sceneReader.scene->lastFrame = ReadU32();
}

void NodeHeader() {
  const std::string name = ReadName();
  ReadU16();  // flags word 1
  ReadU16();  // flags word 2
  const int16_t parent = static_cast<int16_t>(ReadU16());
  if (nodeKind != kKindMesh) {
    return;
  }
  sceneReader.currentObject = LookupObject(*sceneReader.scene, name);
  if (OBJECT* object = CurrentObject()) {
    object->parent = parent;
  }
}

void PositionTrack() {
  const TrackHeader header = ReadTrackHeader(kKeyHeaderBytes + 3 * kFloatBytes);
  POSTRACK* track = nullptr;
  if (nodeKind & kKindMesh) {
    OBJECT* object = CurrentObject();
    track = object ? &object->positionTrack : nullptr;
  } else if (nodeKind & kKindCamera) {
    track = &sceneReader.scene->cameraPositionTrack;
  } else if (nodeKind & kKindTarget) {
    track = &sceneReader.scene->cameraTargetTrack;
  }
  if (track) {
    StartTrack(*track, header);
  }
  for (uint32_t i = 0; i < header.keyCount; ++i) {
    const uint32_t frame = ReadKeyHeader();
    // Only kept values must be finite: a light's track may hold anything.
    if (!track) {
      Skip(kPointBytes);
      continue;
    }
    track->keyFrames[i] = frame;
    track->keys[i] = ReadPoint();
  }
}

void RotationTrack() {
  const TrackHeader header = ReadTrackHeader(kKeyHeaderBytes + 4 * kFloatBytes);
  OBJECT* object = (nodeKind & kKindMesh) ? CurrentObject() : nullptr;
  ROTTRACK* track = object ? &object->rotationTrack : nullptr;
  if (track) {
    StartTrack(*track, header);
  }
  for (uint32_t i = 0; i < header.keyCount; ++i) {
    const uint32_t frame = ReadKeyHeader();
    if (!track) {
      Skip(kFloatBytes + kPointBytes);
      continue;
    }
    const float angle = ReadFiniteFloat();
    const VECTOR axis = ReadPoint();
    track->keyFrames[i] = frame;
    // The file turns each key relative to the one before; stored keys are absolute.
    const QUAT turn = FromAxisAngle(angle, axis.x, axis.y, axis.z);
    track->keys[i] = i > 0 ? track->keys[i - 1] * turn : turn;
  }
}

void DroppedTrack() {
  const uint16_t id = EnclosingChunk(0);
  if (id == tds::kMorphTrack) {
    const TrackHeader header = ReadTrackHeader(kKeyHeaderBytes + 1);
    for (uint32_t i = 0; i < header.keyCount; ++i) {
      ReadKeyHeader();
      ReadName();
    }
    return;
  }
  const bool threeFloats =
      id == tds::kScaleTrack || id == tds::kColorTrack;  // the rest hold one float per key
  const uint64_t valueBytes = (threeFloats ? 3 : 1) * kFloatBytes;
  const TrackHeader header = ReadTrackHeader(kKeyHeaderBytes + valueBytes);
  for (uint32_t i = 0; i < header.keyCount; ++i) {
    ReadKeyHeader();
    Skip(valueBytes);
  }
}

// The hide track's keys are frame numbers only and hold no sub-chunks: nothing in
// it is walked.
void HideTrack() { sceneReader.position = sceneReader.chunkEnd; }

