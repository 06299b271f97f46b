// tds_writer.h - writes scenes as .3ds files for the show's reader and other programs.
//
// Everything is given in the model's axes (y up); the file gets (x, z, y). Vertices
// are scene positions, pivot not subtracted (the reader does that). Files also carry
// what real files have and the reader skips: version, mesh version, master scale, a
// material, mapping coordinates, smoothing groups, lights, node ids.
//
//   TdsObject ground; ground.name = "ground"; ground.vertices = v; ground.faces = f;
//   TdsScene s; s.objects.push_back(ground);
//   WriteTdsScene("data/3ds/scene5.3ds", s);
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "math3d/vector.h"
#include "scenefile/chunk_writer.h"

// One float of value 0 is written for each of bits 0-4 set in splineFlags (tension,
// continuity, bias, ease to, ease from); the show's reader reads past them.
struct TdsPositionKey {
  uint32_t frame = 0;
  VECTOR value;
  uint16_t splineFlags = 0;
};

// A turn by `angle` radians about `axis`, relative to the orientation of the key
// before it (the first key: relative to no turn), as .3ds files store rotations.
struct TdsRotationKey {
  uint32_t frame = 0;
  float angle = 0;
  VECTOR axis = {0, 1, 0};
  uint16_t splineFlags = 0;
};

// flags: bits 0-1 are the loop mode the reader takes (0 clamp, 1 restart, 2 reverse,
// 3 run on). A track without keys is written with one key at frame 0 holding the
// static value (the pivot, the camera position or target, no turn), as still
// objects have in real files.
struct TdsPositionTrack {
  uint16_t flags = 0;
  std::vector<TdsPositionKey> keys;
};

struct TdsRotationTrack {
  uint16_t flags = 0;
  std::vector<TdsRotationKey> keys;
};

struct TdsFace {
  uint16_t a = 0;  // indices into the object's own vertices
  uint16_t b = 0;
  uint16_t c = 0;
  uint16_t flags = 0;
};

// At most 65535 vertices and 65535 faces: the file counts them in 16 bits.
struct TdsObject {
  std::string name;
  std::vector<VECTOR> vertices;  // scene positions, model axes
  std::vector<TdsFace> faces;
  VECTOR pivot;  // the local origin; also the static position
  TdsPositionTrack positionTrack;
  TdsRotationTrack rotationTrack;
  int16_t parent = -1;  // keyframer parent node index
};

struct TdsCamera {
  std::string name = "Camera01";
  VECTOR position;
  VECTOR target;
  float bank = 0;
  float lens = 50;
  TdsPositionTrack positionTrack;
  TdsPositionTrack targetTrack;
};

// Lights are written into the editor and the keyframer; the show keeps nothing of
// them. Spotlight nodes follow the omni light nodes, where the reader's node kind is
// the light's, so they never touch the camera's tracks.
struct TdsLight {
  std::string name = "Light01";
  VECTOR position;
  bool spot = false;
  VECTOR spotTarget;
};

struct TdsScene {
  std::vector<TdsObject> objects;
  TdsCamera camera;
  std::vector<TdsLight> lights;
  uint32_t firstFrame = 0;  // keyframer segment
  uint32_t lastFrame = 100;
};

std::vector<uint8_t> EncodeTdsScene(const TdsScene& scene);

// False if the file cannot be written.
bool WriteTdsScene(const std::filesystem::path& path, const TdsScene& scene);

// The pieces EncodeTdsScene is made of, for files built chunk by chunk (tests build
// broken and unusual files with them). Each writes one whole chunk.
void WriteMeshObjectBlock(ChunkWriter& w, const TdsObject& object);
void WriteNodeHeader(ChunkWriter& w, std::string_view name, int16_t parent);
void WritePositionTrack(ChunkWriter& w, const TdsPositionTrack& track, const VECTOR& still);
void WriteRotationTrack(ChunkWriter& w, const TdsRotationTrack& track);
// One key at frame 0 whose value is `floats` copies of `value` (scale, fov, roll,
// colour, hotspot, falloff).
void WriteStillTrack(ChunkWriter& w, uint16_t id, int floats, float value);
