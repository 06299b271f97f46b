/*
 * Maps the show's backslash asset names to paths. Separators become '/', and a leading "data"
 * component is replaced by a root kept in a function-local static, which SetDataRoot overwrites
 * and DataRoot reads.
 */
#include "base/asset_path.h"

#include <string>

namespace {

constexpr std::string_view kDataFolder = "data";

std::filesystem::path& Root() {
  static std::filesystem::path root = std::string(kDataFolder);
  return root;
}

}  // namespace

void SetDataRoot(const std::filesystem::path& root) { Root() = root; }

const std::filesystem::path& DataRoot() { return Root(); }

std::filesystem::path ResolveAssetPath(std::string_view name) {
  std::string portable(name);
  for (char& c : portable) {
    if (c == '\\') c = '/';
  }
  std::string_view rest = portable;
  // The component must be exactly "data": "data\\x" and "data" match, "database\\x" does not and
  // is returned as is.
  if (rest.substr(0, kDataFolder.size()) == kDataFolder &&
      (rest.size() == kDataFolder.size() || rest[kDataFolder.size()] == '/')) {
    rest.remove_prefix(kDataFolder.size());
    if (!rest.empty()) rest.remove_prefix(1);
    return rest.empty() ? Root() : Root() / std::string(rest);
  }
  return std::filesystem::path(portable);
}
