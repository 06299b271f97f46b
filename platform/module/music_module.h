// music_module.h - one module loaded into the music library (inside the player only).
//
// Every call switches the thread to the default rounding mode and back: the library
// renders different samples under the show's round-toward-minus-infinity.
//
//   std::unique_ptr<ModuleRenderer> renderer;
//   if (ModuleRenderer::Create(bytes, renderer) == kMusicLoaded) renderer->Configure(setup);
//   renderer->Render(pcm, frames);  uint32_t position = renderer->Position();
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/music_player.h"

struct openmpt_module;

class ModuleRenderer {
 public:
  // kMusicLoaded, kMusicNotXm, or kMusicNotAModule (also for an XM cut off early).
  static int Create(std::span<const uint8_t> bytes, std::unique_ptr<ModuleRenderer>& out);
  ~ModuleRenderer();
  ModuleRenderer(const ModuleRenderer&) = delete;
  ModuleRenderer& operator=(const ModuleRenderer&) = delete;

  // Output rate, channel count and the record's mixing settings; loops forever from
  // the module's restart position; no dither, so a module always renders alike.
  void Configure(const MusicSetup& setup);
  int32_t rate() const { return rate_; }
  int channels() const { return channels_; }

  // Interleaved signed 16-bit frames; fills all of them (silence if the library stops).
  void Render(int16_t* out, size_t frames);
  // Order and row of the tick that rendered the last sample, packed as Position().
  uint32_t Position() const;
  // Seconds of one pass through the song, up to its end or its first loop back.
  double DurationSeconds() const;
  // Where (order, row) first plays, in seconds; nothing when the module has no such
  // place. Moves the module there: for a renderer that only answers questions.
  std::optional<double> SeekTo(uint32_t order, uint32_t row);

 private:
  explicit ModuleRenderer(openmpt_module* module) : module_(module) {}

  openmpt_module* module_;
  int32_t rate_ = 44100;
  int channels_ = 2;
};
