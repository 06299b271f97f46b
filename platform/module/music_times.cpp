/*
 * Reads a module file into a renderer used only for lookups and passes time questions to it.
 * Without a loaded renderer, SecondsAt gives nothing and DurationSeconds gives zero.
 */
#include "platform/module/music_times.h"

#include <vector>

#include "platform/module/music_module.h"
#include "platform/music_player.h"

MusicTimes::MusicTimes() = default;
MusicTimes::~MusicTimes() = default;

bool MusicTimes::Load(std::string_view name) {
  MusicFile file;
  std::vector<uint8_t> bytes;
  if (!file.Open(name) || !file.ReadAll(bytes)) return false;
  return ModuleRenderer::Create(bytes, module_) == kMusicLoaded;
}

std::optional<double> MusicTimes::SecondsAt(uint32_t order, uint32_t row) {
  return module_ ? module_->SeekTo(order, row) : std::nullopt;
}

double MusicTimes::DurationSeconds() const { return module_ ? module_->DurationSeconds() : 0.0; }
