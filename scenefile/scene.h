// scene.h - a 3D Studio scene held in memory: meshes, camera, keyframe tracks.
//
// Scene(path) reads a .3ds file (any file it cannot read ends the program with a
// message naming it and exit status 255). All objects share one vertex and one face
// array; an object owns [firstVertex, endVertex) and [firstFace, endFace). Points are
// in the model's axes (y up; the file's (x, y, z) is (x, z, y)), vertices relative to
// their object's pivot (`position`).
//
//   Scene scene("data\\3ds\\scene2.3ds");
//   OBJECT& ground = scene.objects[FindObject(scene, "ground")];
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "math3d/matrix.h"
#include "math3d/track.h"
#include "math3d/vector.h"

struct VERTEX {
  VECTOR position;
  VECTOR normal;  // unit length after ComputeNormals; zero if no face reaches it
};

struct FACE {
  uint32_t a = 0;  // scene-wide vertex indices
  uint32_t b = 0;
  uint32_t c = 0;
  uint32_t flags = 0;  // the file's face flag word; nothing reads it
};

// Bit 0 of OBJECT::flags: recompute the normals each time the object is drawn
// (set by show parts that move its vertices).
constexpr uint8_t kObjectRecomputeNormals = 0x01;
constexpr uint32_t kNoColour = 0xFFFFFFFF;

struct OBJECT {
  uint32_t firstVertex = 0;
  uint32_t endVertex = 0;
  uint32_t firstFace = 0;
  uint32_t endFace = 0;
  VECTOR position;  // pivot; the object's vertices are stored relative to it
  MATRIX rotation;  // used while rotationTrack has exactly one key; the identity
  POSTRACK positionTrack;
  ROTTRACK rotationTrack;
  std::string name;  // lower case (A-Z only)
  uint8_t flags = 0;
  int32_t parent = -1;  // keyframer parent node index; -1 for none
  uint32_t colour = kNoColour;
};

// The renderer's per-scene scratch pools (clip vertices, projected corners, polygon
// records, draw list). The renderer defines this record and fills it; the scene only
// owns it, with the deleter the renderer gives, so two loads of one file share nothing.
struct RenderScratch;
using RenderScratchOwner = std::unique_ptr<RenderScratch, void (*)(RenderScratch*)>;

struct Scene {
  Scene() = default;
  // Loads a .3ds file named as the show writes it ("data\\3ds\\scene1.3ds"); does not
  // return on failure.
  explicit Scene(std::string_view path);
  // Reads a file's bytes already in memory (fuzzers, tests); `name` is for messages.
  Scene(std::string_view name, std::vector<uint8_t> bytes);

  std::vector<VERTEX> vertices;  // vertexCount long
  std::vector<FACE> faces;       // faceCount long
  std::vector<OBJECT> objects;   // objectCount long, in file order
  VECTOR cameraPosition;  // used while cameraPositionTrack has exactly one key
  VECTOR cameraTarget;    // used while cameraTargetTrack has exactly one key
  POSTRACK cameraTargetTrack;
  POSTRACK cameraPositionTrack;
  float focalLength = 0;  // projection scale in pixels; 400 after loading
  RenderScratchOwner renderScratch{nullptr, nullptr};
  uint32_t vertexCount = 0;
  uint32_t faceCount = 0;
  uint32_t objectCount = 0;
  uint32_t firstFrame = 0;  // keyframer segment
  uint32_t lastFrame = 0;
};

// Index of the first object named `name` (byte for byte; pass lower case). A show
// part asking for a missing object ends the program with a line naming it and 255.
uint32_t FindObject(const Scene& scene, std::string_view name);
// The same without giving up: nothing when there is no such object.
std::optional<uint32_t> LookupObject(const Scene& scene, std::string_view name);

// Recomputes the normals of the object's vertices from its faces: each face adds its
// unit normal, whatever its area; a face of zero area adds nothing.
void ComputeNormals(Scene& scene, const OBJECT& object);

// The keyframer's node kind carries over from one file to the next, as the show's
// data expects. Tests and fuzzers call this before each input to start afresh.
void ResetSceneReader();
