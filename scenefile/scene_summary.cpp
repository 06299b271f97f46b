/*
 * Builds a plain-text description of a loaded Scene: a line with frame range and totals, a camera
 * line, then one line per object. Point and Track format one vector or key track each. They write
 * into 96-byte buffers through snprintf, so longer text is cut short rather than overflowing.
 */
#include "scenefile/scene_summary.h"

#include <cstdio>

namespace {

std::string Point(const VECTOR& v) {
  char text[96];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
  return text;
}

template <typename Key>
std::string Track(const char* what, const KeyTrack<Key>& track) {
  char text[96];
  // "key%s" gives "1 key" for a count of one and "keys" for any other count, zero included.
  std::snprintf(text, sizeof text, "%s track %u key%s, loop mode %u", what, track.keyCount,
                track.keyCount == 1 ? "" : "s", track.loopMode);
  return text;
}

}  // namespace

std::string DescribeScene(const Scene& scene) {
  std::string text;
  char line[160];
  std::snprintf(line, sizeof line, "frames %u to %u; %u objects, %u vertices, %u faces\n", scene.firstFrame,
                scene.lastFrame, scene.objectCount, scene.vertexCount, scene.faceCount);
  text += line;
  text += "camera at " + Point(scene.cameraPosition) + " looking at " + Point(scene.cameraTarget) + "; " +
          Track("position", scene.cameraPositionTrack) + "; " + Track("target", scene.cameraTargetTrack) + "\n";
  for (uint32_t i = 0; i < scene.objectCount; ++i) {
    const OBJECT& object = scene.objects[i];
    std::snprintf(line, sizeof line, "object %u \"", i);
    // The object name is appended as a std::string rather than formatted into line, so a long name
    // is never cut at 160 bytes.
    text += line + object.name;
    // Counts are end minus first, so an object with firstVertex 10 and endVertex 14 reports 4
    // vertices.
    std::snprintf(line, sizeof line, "\": %u vertices, %u faces, pivot ", object.endVertex - object.firstVertex,
                  object.endFace - object.firstFace);
    text += line + Point(object.position) + "; " + Track("position", object.positionTrack) + "; " +
            Track("rotation", object.rotationTrack) + "\n";
  }
  return text;
}
