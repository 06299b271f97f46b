// Turns a scene description into the scene writer's terms and then into .3ds bytes.
#include <cmath>

#include "scenefile/tds_writer.h"
#include "tools/gendata/scene_description.h"

namespace scenegen {
namespace {

TdsPositionTrack PositionTrack(const std::vector<PositionKey>& keys, uint16_t loop) {
  TdsPositionTrack track;
  track.flags = loop;
  for (const PositionKey& k : keys) track.keys.push_back({k.frame, k.value, 0});
  return track;
}

// The file stores each turn relative to the key before it; about one fixed axis that
// is the difference of the absolute angles.
TdsRotationTrack RotationTrack(const std::vector<AngleKey>& keys, const VECTOR& axis, uint16_t loop) {
  TdsRotationTrack track;
  track.flags = loop;
  float previous = 0;
  for (const AngleKey& k : keys) {
    track.keys.push_back({k.frame, k.angle - previous, axis, 0});
    previous = k.angle;
  }
  return track;
}

TdsObject Object(const SceneObject& in) {
  TdsObject out;
  out.name = in.name;
  out.pivot = in.pivot;
  for (const VECTOR& v : in.shape.vertices) out.vertices.push_back(v + in.pivot);
  // The renderer keeps faces whose corners run clockwise in the model's right-handed
  // axes, seen from outside (counter-clockwise once the file swaps y and z).
  for (const Triangle& f : in.shape.faces) {
    out.faces.push_back({uint16_t(f.a), uint16_t(f.c), uint16_t(f.b), 0});
  }
  out.positionTrack = PositionTrack(in.path, in.pathLoop);
  out.rotationTrack = RotationTrack(in.turn, in.turnAxis, in.turnLoop);
  return out;
}

}  // namespace

std::vector<uint8_t> ExportScene(const SceneDescription& scene) {
  TdsScene out;
  for (const SceneObject& object : scene.objects) out.objects.push_back(Object(object));
  out.camera.position = scene.camera.eye.front().value;
  out.camera.target = scene.camera.target.front().value;
  out.camera.positionTrack = PositionTrack(scene.camera.eye, kTrackClamp);
  out.camera.targetTrack = PositionTrack(scene.camera.target, kTrackClamp);
  // A light as real files have one; the show draws without lights.
  TdsLight light;
  light.name = "Omni01";
  light.position = out.camera.position + VECTOR{0, 400, 0};
  out.lights.push_back(light);
  out.lastFrame = scene.lastFrame;
  return EncodeTdsScene(out);
}

}  // namespace scenegen
