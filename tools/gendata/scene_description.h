// scene_description.h - the show's nine scenes as plain data, before they become files.
//
// A scene is its mesh objects (each with a pivot, a shape relative to that pivot and
// optional position and turning keys), and a camera flight (eye and target keys). All
// of it is in the model's axes (y up) and in key frames, one per drawn frame at about
// 60 frames per second. ExportScene turns a description into .3ds bytes.
//
//   SceneDescription scene = MakeKnotScene();
//   WriteFileBytes(dir / "scene1.3ds", ExportScene(scene));
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "math3d/vector.h"
#include "tools/gendata/mesh_shapes.h"

namespace scenegen {

struct PositionKey {
  uint32_t frame = 0;
  VECTOR value;
};

// An absolute angle (radians) about the track's fixed axis.
struct AngleKey {
  uint32_t frame = 0;
  float angle = 0;
};

// Loop modes as the files store them: a clamped track holds its last pose, a
// restarting one jumps back to its first key (its last key must repeat the first).
constexpr uint16_t kTrackClamp = 0;
constexpr uint16_t kTrackRestart = 1;

struct SceneObject {
  std::string name;  // lower case: the show finds objects by lower-cased name
  Mesh shape;        // relative to the pivot
  VECTOR pivot;      // where the object stands while it has no path
  std::vector<PositionKey> path;  // world positions of the pivot; none: it stays put
  uint16_t pathLoop = kTrackClamp;
  VECTOR turnAxis = {0, 1, 0};
  std::vector<AngleKey> turn;  // first key at angle 0; none: it never turns
  uint16_t turnLoop = kTrackClamp;
};

// An object standing at `pivot`, not yet moving or turning.
inline SceneObject Placed(std::string name, Mesh shape, const VECTOR& pivot = {}) {
  SceneObject object;
  object.name = std::move(name);
  object.shape = std::move(shape);
  object.pivot = pivot;
  return object;
}

// Both flights are played forwards and then backwards again by the show, so they are
// written without a loop and start and end at rest.
struct SceneCamera {
  std::vector<PositionKey> eye;
  std::vector<PositionKey> target;
};

struct SceneDescription {
  std::vector<SceneObject> objects;
  SceneCamera camera;
  uint32_t lastFrame = 0;  // the keyframer segment's end
};

// The .3ds file of a scene (scene_export.cpp).
std::vector<uint8_t> ExportScene(const SceneDescription& scene);

// The show's scenes, in file order (scene1.3ds .. scene9.3ds).
SceneDescription MakeKnotScene();       // a chrome knot turning under the text columns
SceneDescription MakeBlobScene();       // one sphere for the show to swell
SceneDescription MakeOrreryScene();     // a core with rings and orbiting bodies
SceneDescription MakeTowerScene();      // a brick tower that falls apart
SceneDescription MakeVillageScene();    // houses and firs on a slope above a lake
SceneDescription MakeSculptureScene();  // a column sculpture circled by the camera
SceneDescription MakeCushionScene();    // a rounded box for the travelling bulge
SceneDescription MakeSpireScene();      // a long beaded spire for the twist
SceneDescription MakeRingScene();       // a tumbling ring for the zoom echo

}  // namespace scenegen
