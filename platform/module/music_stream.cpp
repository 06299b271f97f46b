/*
 * Renders a module in fixed steps, notes each position change with the first sample after it in a
 * ring buffer, and answers position and clock questions from that history. Drop and the skips go
 * through Render, so music that is skipped leaves the library and the history exactly as if it had
 * been rendered normally. PositionAt consumes history as audible samples rise, while PositionOf
 * only reads it. The skip state lasts across SkipToward calls, so a sliced skip takes the same
 * 1/60 s steps as one SkipTo.
 */
#include "platform/module/music_stream.h"

#include <algorithm>
#include <limits>

#include "platform/module/music_module.h"

MusicStream::MusicStream(ModuleRenderer& renderer) : renderer_(renderer) {
  // Seeds the history with the starting position. From here on count_ never drops below one, so
  // the newest-entry index in Render and the lookups always find an entry.
  Note(0, renderer_.Position());
}

int32_t MusicStream::rate() const { return renderer_.rate(); }

int MusicStream::channels() const { return renderer_.channels(); }

void MusicStream::Render(int16_t* out, uint64_t frames) {
  const int channels = renderer_.channels();
  while (frames > 0) {
    // Short steps date a position change to within kStreamStep frames of where it happened.
    const uint64_t step = std::min(frames, kStreamStep);
    renderer_.Render(out, step);
    // Samples are interleaved, so one frame takes `channels` values.
    out += step * channels;
    frames -= step;
    rendered_ += step;
    // The library reports the tick that made the step's last sample: the change is
    // dated at the end of the step, never before it is heard.
    const uint32_t position = renderer_.Position();
    // Only real changes are noted: a step that ends at the newest recorded position adds nothing.
    if (position != history_[(oldest_ + count_ - 1) % kHistorySize].position) Note(rendered_, position);
  }
}

void MusicStream::Drop(uint64_t frames) {
  constexpr int kLargestChannels = 2;
  // Scratch space for one step at two channels; what is rendered into it is discarded.
  int16_t dropped[kStreamStep * kLargestChannels];
  while (frames > 0) {
    const uint64_t step = std::min(frames, kStreamStep);
    Render(dropped, step);
    frames -= step;
  }
}

bool MusicStream::SkipTo(uint32_t position) {
  // With an unlimited budget the slice test never fires, so the result is kReached or
  // kUnreachable.
  return SkipToward(position, std::numeric_limits<uint64_t>::max()) == Skip::kReached;
}

MusicStream::Skip MusicStream::SkipToward(uint32_t position, uint64_t sampleBudget) {
  constexpr double kSlackSeconds = 1.0;
  // The first call anchors the 1/60 s grid at skipFirst_, and later calls continue it from
  // skipFrame_.
  if (!skipping_) {
    skipping_ = true;
    skipFirst_ = rendered_;
    skipFrame_ = 1;
  }
  const uint64_t rate = uint64_t(renderer_.rate());
  // For example, a 120 s song at 44100 Hz gives up after skipFirst_ + 121 * 44100 = skipFirst_ +
  // 5,336,100 samples.
  const uint64_t limit = skipFirst_ + uint64_t((renderer_.DurationSeconds() + kSlackSeconds) * double(rate));
  const uint64_t sliceFirst = rendered_;
  // In the show's frame steps, with the offline player's rounding: frame n ends at
  // sample floor(n * rate / 60), so the music starts where the show has a frame.
  for (; PositionAt(rendered_) < position; ++skipFrame_) {
    if (rendered_ >= limit) return Skip::kUnreachable;
    // Because of the rendered_ > sliceFirst test, each slice renders at least one step, even with
    // a zero budget.
    if (rendered_ > sliceFirst && rendered_ - sliceFirst >= sampleBudget) return Skip::kGoing;
    // At 22050 Hz, frame 1 ends at 367 and frame 2 at 735, so the steps alternate between 367 and
    // 368 samples and never drift.
    Drop(skipFirst_ + skipFrame_ * rate / kShowFrameRate - rendered_);
  }
  return Skip::kReached;
}

MusicStream::Skip MusicStream::SkipWithin(uint32_t position, std::chrono::nanoseconds budget) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + budget;
  // A slice is one show frame's worth of samples, so the clock is checked after about every step.
  const uint64_t frameSamples = uint64_t(renderer_.rate()) / kShowFrameRate;
  Skip skip = SkipToward(position, frameSamples);
  while (skip == Skip::kGoing && Clock::now() < end) skip = SkipToward(position, frameSamples);
  return skip;
}

void MusicStream::Note(uint64_t sample, uint32_t position) {
  if (count_ == kHistorySize) {
    // Only under an absurd tempo: lose the oldest change rather than the newest.
    oldest_ = (oldest_ + 1) % kHistorySize;
    --count_;
  }
  // The new change goes into the slot after the newest one, wrapping around the ring.
  history_[(oldest_ + count_) % kHistorySize] = {sample, position};
  ++count_;
}

uint32_t MusicStream::PositionAt(uint64_t audible) {
  // Moves oldest_ past every change that starts at or before `audible`, but always keeps one
  // entry. A smaller `audible` asked for later still gets the newer position.
  while (count_ > 1 && history_[(oldest_ + 1) % kHistorySize].sample <= audible) {
    oldest_ = (oldest_ + 1) % kHistorySize;
    --count_;
  }
  return history_[oldest_].position;
}

uint64_t MusicStream::FrameStart(int64_t frame) const {
  return uint64_t(frame) * uint64_t(rate()) / kShowFrameRate;
}

uint32_t MusicStream::PositionOf(uint64_t sample) const {
  // Searches from newest to oldest. A sample older than everything kept gets the oldest position.
  for (size_t i = count_; i-- > 1;) {
    const Change& change = history_[(oldest_ + i) % kHistorySize];
    if (change.sample <= sample) return change.position;
  }
  return history_[oldest_].position;
}

int32_t MusicStream::ClockAt(uint64_t audible) const {
  // 44100 samples at 44100 Hz give 65536 units. Multiplying before dividing keeps the fraction,
  // and the uint32_t cast makes the result wrap.
  const uint64_t units = audible * uint64_t(kMusicClockOne) / uint64_t(renderer_.rate());
  return int32_t(uint32_t(units));
}
