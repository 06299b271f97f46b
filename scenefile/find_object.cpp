/*
 * Finds objects by exact name in scene order; LookupObject gives the first match or nothing, and
 * FindObject turns a miss into a fatal message.
 */
#include <string>

#include "base/fatal.h"
#include "scenefile/scene.h"
#include "scenefile/tds_reader.h"

std::optional<uint32_t> LookupObject(const Scene& scene, std::string_view name) {
  for (uint32_t i = 0; i < scene.objectCount; ++i) {
    if (scene.objects[i].name == name) {
      return i;
    }
  }
  return std::nullopt;
}

uint32_t FindObject(const Scene& scene, std::string_view name) {
  const std::optional<uint32_t> index = LookupObject(scene, name);
  if (!index) {
    Fatal(" object not found: " + std::string(name));
  }
  return *index;
}
