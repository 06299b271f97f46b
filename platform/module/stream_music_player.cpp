/*
 * Position and Clock read the stream at the sample that the derived player reports as audible.
 * Prepare and Start obtain the stream through PreparedStream and StartingStream, whose prepared_
 * flag lets a skip begun in Prepare carry over into Start. The template is instantiated for both
 * player interfaces.
 */
#include "platform/module/stream_music_player.h"

#include "platform/module/music_module.h"

template <typename Interface>
uint32_t StreamMusicPlayer<Interface>::Position() { return stream_ ? stream_->PositionAt(AudibleSample()) : 0; }

template <typename Interface>
int32_t StreamMusicPlayer<Interface>::Clock() { return stream_ ? stream_->ClockAt(AudibleSample()) : 0; }

template <typename Interface>
uint32_t StreamMusicPlayer<Interface>::PositionAtFrame(int64_t frame) {
  return stream_ ? stream_->PositionOf(stream_->FrameStart(frame)) : 0;
}

template <typename Interface>
void StreamMusicPlayer<Interface>::FreeModule(MusicModule& module) {
  // Stop runs while the stream still exists, because a player's Stop may still use it (the silent
  // player catches up).
  this->Stop();
  stream_.reset();
  Interface::FreeModule(module);
}

template <typename Interface>
MusicStream& StreamMusicPlayer<Interface>::PreparedStream(MusicModule& module) {
  if (!prepared_ || !stream_) NewStream(module);
  prepared_ = true;
  return *stream_;
}

template <typename Interface>
MusicStream& StreamMusicPlayer<Interface>::StartingStream(MusicModule& module) {
  if (!prepared_ || !stream_) NewStream(module);
  // Clearing the flag means a Start after Stop builds a fresh stream from the song's beginning.
  prepared_ = false;
  return *stream_;
}

template <typename Interface>
uint64_t StreamMusicPlayer<Interface>::FramesOf(int32_t clockUnits, int32_t rate) {
  // 32768 units at 44100 Hz give 22050 frames.
  return clockUnits > 0 ? uint64_t(clockUnits) * uint64_t(rate) / uint64_t(kMusicClockOne) : 0;
}

template <typename Interface>
void StreamMusicPlayer<Interface>::NewStream(MusicModule& module) {
  // The renderer takes the stored set-up before each new stream, so rate and channels match it.
  module.renderer->Configure(setup_);
  stream_ = std::make_unique<MusicStream>(*module.renderer);
}

template class StreamMusicPlayer<MusicPlayer>;
template class StreamMusicPlayer<OfflineMusicPlayer>;
