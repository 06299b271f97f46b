// Offline playback for video export, the timedemo and the end-to-end tests: one call
// of the idle routine per drawn frame, each worth exactly 1/fps s of music, so the
// same show always sees the same positions and clocks.
#include <algorithm>

#include "platform/module/stream_music_player.h"
#include "platform/music_player.h"

namespace {

class OfflineMusicPlayerImpl final : public StreamMusicPlayer<OfflineMusicPlayer> {
 public:
  OfflineMusicPlayerImpl(int framesPerSecond, bool keepPcm, uint32_t startPosition)
      : StreamMusicPlayer(startPosition), fps_(framesPerSecond), keepPcm_(keepPcm) {}

  // Sound off and the set-up screen mean nothing here: nothing is ever played.
  bool Init(const MusicSetup& setup) override {
    setup_ = setup;
    return fps_ > 0;
  }

  bool Start(MusicModule& module) override {
    if (!module.IsLoaded()) return false;
    MusicStream& stream = StartingStream(module);
    frame_ = 0;
    if (!stream.SkipTo(startPosition_)) return false;
    firstSample_ = stream.rendered();
    idleRoutine_ = [this] { AdvanceFrame(); };
    return true;
  }

  void Stop() override { idleRoutine_ = nullptr; }
  void Close() override {}

  int32_t SampleRate() const override { return stream_ ? stream_->rate() : setup_.mixingRate; }
  int Channels() const override { return stream_ ? stream_->channels() : (setup_.stereo ? 2 : 1); }
  std::span<const int16_t> Pcm() const override { return pcm_; }
  void DropPcm() override { pcm_.clear(); }
  uint64_t SamplesRendered() const override { return stream_ ? stream_->rendered() : 0; }

 private:
  // Position and clock are those of the last sample rendered.
  uint64_t AudibleSample() override { return stream_->rendered(); }

  // Frame n ends at sample floor(n * rate / fps) after the first, so the frames never
  // drift from the music however many there are.
  void AdvanceFrame() {
    const uint64_t target = firstSample_ + frame_ * uint64_t(stream_->rate()) / uint64_t(fps_);
    ++frame_;
    const uint64_t frames = target - stream_->rendered();
    if (frames == 0) return;
    const size_t channels = size_t(stream_->channels());
    if (keepPcm_) {
      const size_t end = pcm_.size();
      pcm_.resize(end + frames * channels);
      stream_->Render(pcm_.data() + end, frames);
      return;
    }
    stream_->Drop(frames);
  }

  int fps_;
  bool keepPcm_;
  std::vector<int16_t> pcm_;
  uint64_t frame_ = 0;
};

}  // namespace

std::unique_ptr<OfflineMusicPlayer> MakeOfflineMusicPlayer(int framesPerSecond, bool keepPcm,
                                                           uint32_t startPosition) {
  return std::make_unique<OfflineMusicPlayerImpl>(framesPerSecond, keepPcm, startPosition);
}
