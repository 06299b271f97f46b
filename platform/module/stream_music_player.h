// stream_music_player.h - what every player that renders the module through a
// MusicStream shares (inside the players only): the set-up record, the start position,
// the stream (made by Prepare or Start), and position and clock at the sample the
// player says is audible. `Interface` is the interface the player offers, MusicPlayer
// or one derived from it (OfflineMusicPlayer); the .cpp instantiates both.
//
//   class SpeakerPlayer final : public StreamMusicPlayer<MusicPlayer> {
//     uint64_t AudibleSample() override { return firstSample_ + heard; }
//     bool Prepare(...) override { return PreparedStream(module).SkipWithin(startPosition_, budget) != ...; }
//     bool Start(...) override { if (!StartingStream(module).SkipTo(startPosition_)) return false; ... }
//   };
#pragma once

#include <cstdint>
#include <memory>

#include "platform/module/music_stream.h"
#include "platform/music_player.h"

template <typename Interface>
class StreamMusicPlayer : public Interface {
 public:
  uint32_t Position() override;
  int32_t Clock() override;
  // Where the stream was, or will be, at the first sample of show frame `frame`: the
  // players render ahead of what is heard, so a frame's music is rendered already.
  uint32_t PositionAtFrame(int64_t frame) override;
  // Stops, then drops the stream with the module.
  void FreeModule(MusicModule& module) override;

 protected:
  explicit StreamMusicPlayer(uint32_t startPosition) : startPosition_(startPosition) {}

  // The stream's sample now audible; asked only while there is a stream.
  virtual uint64_t AudibleSample() = 0;
  // The stream Prepare skips with: one made here carries its skip over to Start.
  MusicStream& PreparedStream(MusicModule& module);
  // The stream Start plays: Prepare's, or a new one (so Start after Stop begins anew).
  MusicStream& StartingStream(MusicModule& module);
  // Frames at `rate` in `clockUnits` 1/65536 s; none for a time below one unit.
  static uint64_t FramesOf(int32_t clockUnits, int32_t rate);

  MusicSetup setup_;
  const uint32_t startPosition_;
  std::unique_ptr<MusicStream> stream_;
  uint64_t firstSample_ = 0;  // the stream's sample at which playback began

 private:
  void NewStream(MusicModule& module);

  bool prepared_ = false;  // stream_ was made by Prepare, and Start has not taken it yet
};
