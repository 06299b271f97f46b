#include "platform/music_player.h"

#include "platform/asset_file.h"
#include "platform/music_module.h"
#include "platform/xm_extent.h"

namespace {

// XM modules are a few megabytes at most; anything far larger is not one.
constexpr long kLargestModuleBytes = 256L << 20;

}  // namespace

MusicFile::~MusicFile() { Close(); }

bool MusicFile::Open(std::string_view name) {
  Close();
  file_ = OpenAssetFile(name).release();
  return file_ != nullptr;
}

void MusicFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

bool MusicFile::ReadAll(std::vector<uint8_t>& bytes) {
  if (!file_ || std::fseek(file_, 0, SEEK_END) != 0) return false;
  const long size = std::ftell(file_);
  if (size < 0 || size > kLargestModuleBytes || std::fseek(file_, 0, SEEK_SET) != 0) return false;
  bytes.resize(size_t(size));
  return std::fread(bytes.data(), 1, bytes.size(), file_) == bytes.size();
}

MusicModule::MusicModule() = default;
MusicModule::~MusicModule() = default;

MusicPlayer::~MusicPlayer() = default;

int MusicPlayer::LoadModule(MusicFile& file, MusicModule& module) {
  std::vector<uint8_t> bytes;
  if (!file.ReadAll(bytes)) return kMusicReadError;
  const int result = ModuleRenderer::Create(bytes, module.renderer);
  // The music library would play a cut-off file as if the missing part were silence.
  if (result == kMusicLoaded && !XmFileIsComplete(bytes)) {
    module.renderer.reset();
    return kMusicNotAModule;
  }
  return result;
}

bool MusicPlayer::UploadSamples(MusicModule& module) { return module.IsLoaded(); }

void MusicPlayer::FreeModule(MusicModule& module) { module.renderer.reset(); }
