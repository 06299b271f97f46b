// The show's real-time player in a browser: the module renderer runs on the show's
// thread, as on the desktop, and hands its samples to the page, whose AudioWorklet
// plays them. The page reports how many frames it has played; between its reports it
// advances that count by the audio context's clock, never backwards and never past
// what was handed over, so the position and clock are those of the sample now audible
// and move smoothly from one animation frame to the next. Sound off, or a page without
// Web Audio, plays silently on the monotonic clock.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <vector>

#include "platform/module/music_module.h"
#include "platform/module/stream_music_player.h"
#include "platform/music_player.h"

namespace {

EM_JS(int, WebAudioOpen, (int rate, int channels), {
  const host = Module["showHost"];
  return host && host.openAudio && host.openAudio(rate, channels) ? 1 : 0;
});

EM_JS(void, WebAudioQueue, (const int16_t* samples, int frames, int channels), {
  const first = samples >> 1;
  Module["showHost"].queueAudio(HEAP16.subarray(first, first + frames * channels), frames, channels);
});

// Frames of what was queued that have been heard so far.
EM_JS(double, WebAudioHeard, (), { return Module["showHost"].heardFrames(); });

EM_JS(void, WebAudioStop, (), { Module["showHost"].stopAudio(); });

// The page's clock for silent playback, in milliseconds: it stands still while the page
// is hidden, so the show goes on from the frame it left.
EM_JS(double, WebQuietClockMs, (), {
  const host = Module["showHost"];
  return host && host.quietMilliseconds ? host.quietMilliseconds() : performance.now();
});

std::chrono::nanoseconds QuietClock() {
  return std::chrono::nanoseconds(int64_t(WebQuietClockMs() * 1e6));
}

// The music library's output depends, in its last bit, on where its render calls begin
// and end. The page renders in pieces of 1/60 s from the song's beginning, also on
// its way to a later start, the same calls as a recording makes, so what the page
// plays is that recording's sound sample for sample.
constexpr int kPiecesPerSecond = 60;

class WebAudioMusicPlayer final : public StreamMusicPlayer<MusicPlayer> {
 public:
  explicit WebAudioMusicPlayer(uint32_t startPosition) : StreamMusicPlayer(startPosition) {}
  ~WebAudioMusicPlayer() override { Close(); }

  bool Init(const MusicSetup& setup) override {
    setup_ = setup;
    if (setup.soundOff) return PlaySilently(setup);
    const int32_t rate = setup.mixingRate > 0 ? setup.mixingRate : MusicSetup{}.mixingRate;
    channels_ = setup.stereo ? 2 : 1;
    if (!WebAudioOpen(rate, channels_)) {
      std::fprintf(stderr, "music: no audio output in this page, playing silently\n");
      return PlaySilently(setup);
    }
    open_ = true;
    pieceFrames_ = uint64_t(rate / kPiecesPerSecond);
    capacityFrames_ = std::max(FramesOf(setup.bufferLength, rate), 2 * pieceFrames_);
    minimumChunkFrames_ = std::max(FramesOf(setup.minimumChunk, rate), pieceFrames_);
    chunk_.assign(capacityFrames_ * channels_, 0);
    return true;
  }

  bool Prepare(MusicModule& module, std::chrono::nanoseconds budget) override {
    if (silent_) return silent_->Prepare(module, budget);
    if (!open_ || !module.IsLoaded()) return true;
    PreparedStream(module);
    const auto end = std::chrono::steady_clock::now() + budget;
    MusicStream::Skip skip = SkipTowardStart(module, pieceFrames_);
    while (skip == MusicStream::Skip::kGoing && std::chrono::steady_clock::now() < end) {
      skip = SkipTowardStart(module, pieceFrames_);
    }
    return skip != MusicStream::Skip::kGoing;
  }

  bool Start(MusicModule& module) override {
    if (silent_) {
      if (!silent_->Start(module)) return false;
      idleRoutine_ = silent_->IdleRoutine();
      return true;
    }
    if (!open_ || !module.IsLoaded()) return false;
    StartingStream(module);
    if (SkipTowardStart(module, std::numeric_limits<uint64_t>::max()) != MusicStream::Skip::kReached) return false;
    firstSample_ = stream_->rendered();
    TopUp();
    idleRoutine_ = [this] { TopUp(); };
    return true;
  }

  uint32_t Position() override { return silent_ ? silent_->Position() : StreamMusicPlayer::Position(); }
  int32_t Clock() override { return silent_ ? silent_->Clock() : StreamMusicPlayer::Clock(); }
  uint32_t PositionAtFrame(int64_t frame) override {
    return silent_ ? silent_->PositionAtFrame(frame) : StreamMusicPlayer::PositionAtFrame(frame);
  }

  void Stop() override {
    idleRoutine_ = nullptr;
    if (silent_) silent_->Stop();
    if (open_) WebAudioStop();
    open_ = false;
  }

  void Close() override { Stop(); }

 private:
  bool PlaySilently(const MusicSetup& setup) {
    silent_ = MakeSilentMusicPlayer(QuietClock, startPosition_);
    return silent_->Init(setup);
  }

  // firstSample_ is the stream's sample of the first frame handed over.
  uint64_t AudibleSample() override { return firstSample_ + Heard(); }

  // Renders and drops whole pieces, about `frameBudget` frames of them (one at
  // least), toward the start: reached once the music is at or past it, unreachable
  // when one pass of the song (and a second of slack) gets to neither.
  MusicStream::Skip SkipTowardStart(const MusicModule& module, uint64_t frameBudget) {
    constexpr double kSlackSeconds = 1.0;
    const auto limit = uint64_t((module.renderer->DurationSeconds() + kSlackSeconds) * stream_->rate());
    const uint64_t sliceFirst = stream_->rendered();
    while (stream_->PositionAt(stream_->rendered()) < startPosition_) {
      if (stream_->rendered() >= limit) return MusicStream::Skip::kUnreachable;
      const uint64_t done = stream_->rendered() - sliceFirst;
      if (done > 0 && done >= frameBudget) return MusicStream::Skip::kGoing;
      stream_->Drop(pieceFrames_);
    }
    return MusicStream::Skip::kReached;
  }

  // Hands over the free part of the queue, in whole pieces, once at least a minimum
  // chunk is free.
  void TopUp() {
    if (!stream_ || !open_) return;
    const uint64_t free = capacityFrames_ - (written_ - Heard());
    if (free < minimumChunkFrames_) return;
    const uint64_t frames = free / pieceFrames_ * pieceFrames_;
    for (uint64_t done = 0; done < frames; done += pieceFrames_) {
      stream_->Render(chunk_.data() + done * channels_, pieceFrames_);
    }
    WebAudioQueue(chunk_.data(), int(frames), channels_);
    written_ += frames;
  }

  uint64_t Heard() {
    if (!open_) return heard_;
    const double reported = WebAudioHeard();
    const uint64_t heard = reported > 0.0 ? uint64_t(reported) : 0;
    heard_ = std::clamp(heard, heard_, written_);
    return heard_;
  }

  std::unique_ptr<MusicPlayer> silent_;
  bool open_ = false;
  int channels_ = 2;
  std::vector<int16_t> chunk_;  // interleaved frames on their way to the page
  uint64_t pieceFrames_ = 0;
  uint64_t capacityFrames_ = 0;
  uint64_t minimumChunkFrames_ = 0;
  uint64_t written_ = 0;  // frames handed over
  uint64_t heard_ = 0;
};

}  // namespace

std::unique_ptr<MusicPlayer> MakeMusicPlayer(uint32_t startPosition) {
  return std::make_unique<WebAudioMusicPlayer>(startPosition);
}
