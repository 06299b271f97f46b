/*
 * Reads module files whole and gives players their default module handling: LoadModule passes the
 * bytes to the renderer factory, UploadSamples only reports whether a renderer exists, and
 * FreeModule releases it.
 */
#include "platform/music_player.h"

#include "platform/module/music_module.h"

namespace {

// XM modules are a few megabytes at most; anything far larger is not one.
constexpr long kLargestModuleBytes = 256L << 20;

}  // namespace

bool MusicFile::Open(std::string_view name) {
  file_ = OpenAssetFile(name);
  return file_ != nullptr;
}

void MusicFile::Close() { file_.reset(); }

bool MusicFile::ReadAll(std::vector<uint8_t>& bytes) {
  std::FILE* file = file_.get();
  // The size is found by seeking to the end.
  if (!file || std::fseek(file, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file);
  // A negative ftell means failure. The file must be rewound before it can be read.
  if (size < 0 || size > kLargestModuleBytes || std::fseek(file, 0, SEEK_SET) != 0) return false;
  bytes.resize(size_t(size));
  // A short read fails, even though the vector is already resized.
  return std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

MusicModule::MusicModule() = default;
MusicModule::~MusicModule() = default;

MusicPlayer::~MusicPlayer() = default;

int MusicPlayer::LoadModule(MusicFile& file, MusicModule& module) {
  std::vector<uint8_t> bytes;
  if (!file.ReadAll(bytes)) return kMusicReadError;
  return ModuleRenderer::Create(bytes, module.renderer);
}

bool MusicPlayer::UploadSamples(MusicModule& module) { return module.IsLoaded(); }

void MusicPlayer::FreeModule(MusicModule& module) { module.renderer.reset(); }
