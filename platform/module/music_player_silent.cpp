// Silent playback: the module is rendered, and dropped, as fast as the
// monotonic clock says it would have been heard, so position and clock advance in
// real time exactly as with sound.
#include <algorithm>

#include "platform/module/stream_music_player.h"
#include "platform/music_player.h"

namespace {

constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

class SilentMusicPlayer final : public StreamMusicPlayer<MusicPlayer> {
 public:
  SilentMusicPlayer(MusicTimeSource now, uint32_t startPosition)
      : StreamMusicPlayer(startPosition), now_(std::move(now)) {
    if (!now_) now_ = [] { return std::chrono::steady_clock::now().time_since_epoch(); };
  }

  bool Init(const MusicSetup& setup) override {
    setup_ = setup;
    return true;
  }

  bool Prepare(MusicModule& module, std::chrono::nanoseconds budget) override {
    if (!module.IsLoaded()) return true;
    return PreparedStream(module).SkipWithin(startPosition_, budget) != MusicStream::Skip::kGoing;
  }

  bool Start(MusicModule& module) override {
    if (!module.IsLoaded()) return false;
    MusicStream& stream = StartingStream(module);
    if (!stream.SkipTo(startPosition_)) return false;
    firstSample_ = stream.rendered();
    audible_ = firstSample_;
    start_ = now_();
    playing_ = true;
    idleRoutine_ = [this] { CatchUp(); };
    return true;
  }

  // A frame drawn a little before its time has its music rendered now; the clock
  // gets there later.
  uint32_t PositionAtFrame(int64_t frame) override {
    if (!stream_) return 0;
    CatchUp();
    const uint64_t sample = stream_->FrameStart(frame);
    if (playing_ && sample > stream_->rendered()) stream_->Drop(sample - stream_->rendered());
    return stream_->PositionOf(sample);
  }

  void Stop() override {
    CatchUp();
    playing_ = false;
  }

  void Close() override {}

 private:
  uint64_t AudibleSample() override {
    CatchUp();
    return audible_;
  }

  // Renders up to the sample that the clock says is playing now (unless a frame drawn
  // early has had it rendered already).
  void CatchUp() {
    if (!playing_) return;
    const auto elapsed = now_() - start_;
    if (elapsed.count() <= 0) return;
    const uint64_t nanoseconds = uint64_t(elapsed.count());
    const uint64_t rate = uint64_t(stream_->rate());
    const uint64_t target = firstSample_ + nanoseconds / kNanosecondsPerSecond * rate +
                            nanoseconds % kNanosecondsPerSecond * rate / kNanosecondsPerSecond;
    audible_ = std::max(audible_, target);
    if (target > stream_->rendered()) stream_->Drop(target - stream_->rendered());
  }

  MusicTimeSource now_;
  uint64_t audible_ = 0;  // the sample the clock says is playing, from firstSample_ on
  std::chrono::nanoseconds start_{};
  bool playing_ = false;
};

}  // namespace

std::unique_ptr<MusicPlayer> MakeSilentMusicPlayer(MusicTimeSource now, uint32_t startPosition) {
  return std::make_unique<SilentMusicPlayer>(std::move(now), startPosition);
}
