// music_stream.h - a module rendered sample by sample, remembering where the music
// was at each sample (inside the player only).
//
// Rendering goes in steps of kStreamStep frames; after each step the stream notes
// the position if it changed, so a position is known for every sample rendered in
// the last few seconds, to within one step. Players ask for the sample now audible.
//
//   MusicStream stream(renderer);
//   if (!stream.SkipTo(PackMusicPosition(5, 0))) ...   // optional: begin later in the song
//   while (stream.SkipWithin(start, 8ms) == MusicStream::Skip::kGoing) { other work }   // the same in slices
//   stream.Render(buffer, frames);
//   uint32_t position = stream.PositionAt(audible);  int32_t clock = stream.ClockAt(audible);
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>

class ModuleRenderer;

class MusicStream {
 public:
  static constexpr uint64_t kStreamStep = 64;  // frames: 1.5 ms at 44.1 kHz

  explicit MusicStream(ModuleRenderer& renderer);

  // `frames` interleaved frames into `out`.
  void Render(int16_t* out, uint64_t frames);
  // Renders `frames` frames that nobody hears: the same library calls as Render.
  void Drop(uint64_t frames);
  // Renders and drops the music before `position` (packed as Position()), 1/60 s at a
  // time as the offline player renders it, so that every later sample, position and
  // clock is exactly what playing from the beginning gives. Stops at the first such
  // step whose position is at or after it (a pattern break may jump over it); false
  // when one pass of the song (and a second of slack) gets to neither.
  bool SkipTo(uint32_t position);
  // The same skip in slices: renders about `sampleBudget` frames of it (whole 1/60 s
  // steps, at least one) and says how far it is. The steps are those SkipTo takes,
  // whatever the slices, so the music after it is the same; once there (or once it
  // cannot get there), further calls return at once with the same answer.
  enum class Skip { kGoing, kReached, kUnreachable };
  Skip SkipToward(uint32_t position, uint64_t sampleBudget);
  // SkipToward for about `budget` of wall time.
  Skip SkipWithin(uint32_t position, std::chrono::nanoseconds budget);
  uint64_t rendered() const { return rendered_; }
  int32_t rate() const;
  int channels() const;

  // Where the music is when sample `audible` plays. Asked for samples in increasing
  // order; earlier history is dropped as it goes.
  uint32_t PositionAt(uint64_t audible);
  // Where the music is at `sample`, among those rendered in the last few seconds,
  // forgetting nothing (the newest position for a sample not rendered yet).
  uint32_t PositionOf(uint64_t sample) const;
  // The first sample of show frame `frame`, at which the offline player stands when
  // the show draws it.
  uint64_t FrameStart(int64_t frame) const;
  // 1/65536 s of playback up to sample `audible`; wraps after nine hours like any
  // 32-bit clock.
  int32_t ClockAt(uint64_t audible) const;

 private:
  struct Change {
    uint64_t sample;  // first sample rendered at this position
    uint32_t position;
  };
  // A row lasts 10 ms at the fastest tempo, so this holds well over a 4 s queue.
  static constexpr size_t kHistorySize = 2048;

  void Note(uint64_t sample, uint32_t position);

  ModuleRenderer& renderer_;
  uint64_t rendered_ = 0;
  bool skipping_ = false;
  uint64_t skipFirst_ = 0;  // where the skip began
  uint64_t skipFrame_ = 1;  // the 1/60 s step it renders next
  std::array<Change, kHistorySize> history_;
  size_t oldest_ = 0;  // ring index of the change in force at the last audible sample
  size_t count_ = 0;
};
